#include "TForm.h"

#include "ColorConversion.h"
#include "TApplication.h"
#include "TButton.h"
#include "TControl.h"
#include "TEdit.h"
#include "TFormWidget.h"
#include "TLabel.h"
#include "TPaintBox.h"

#include <QCloseEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

namespace {

TColor ParseColor(const QString& text)
{
    if (text == QLatin1String("clDefault"))
        return clDefault;
    if (text == QLatin1String("clBtnFace"))
        return clBtnFace;
    if (text == QLatin1String("clGradientActiveCaption"))
        return clGradientActiveCaption;
    if (text == QLatin1String("clGradientInactiveCaption"))
        return clGradientInactiveCaption;
    const QColor color(text);
    if (!color.isValid())
        throw std::logic_error("unknown colour " + text.toStdString());
    return FromQColor(color);
}

int RequiredInt(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        throw std::logic_error(std::string("layout lacks ") + key);
    return value.toInt();
}

} // namespace

TForm::TForm() : FWidget(new TFormWidget(*this))
{
    FWidget->setAttribute(Qt::WA_DeleteOnClose, false);
}

TForm::~TForm()
{
    // The controls only refer to their widgets; the form's widget owns them.
    FControls.clear();
    delete FWidget;
}

std::string TForm::Caption() const { return FWidget->windowTitle().toStdString(); }
void TForm::SetCaption(const std::string& caption) { FWidget->setWindowTitle(QString::fromStdString(caption)); }
int TForm::Left() const { return FWidget->x(); }
int TForm::Top() const { return FWidget->y(); }
void TForm::SetPosition(int left, int top) { FWidget->move(left, top); }
int TForm::ClientWidth() const { return FWidget->width(); }
int TForm::ClientHeight() const { return FWidget->height(); }
void TForm::SetClientSize(int width, int height) { FWidget->resize(width, height); }
bool TForm::Visible() const { return FWidget->isVisible(); }
void TForm::Show()
{
    FWidget->show();
    if (!FControlsFitted)
        QMetaObject::invokeMethod(FWidget, [this] { FitControls(); }, Qt::QueuedConnection);
}

void TForm::RefreshColors()
{
    for (const auto& control : FControls)
        control->SetColor(control->Color());
}

void TForm::FitControls()
{
    FControlsFitted = true;
    for (const auto& control : FControls)
        control->FitToFont();
}
void TForm::Hide() { FWidget->hide(); }
void TForm::Close() { FWidget->close(); }

TColor TForm::ResolvedColor() const { return FromQColor(FWidget->palette().color(QPalette::Window)); }

QWidget* TForm::Widget() const { return FWidget; }

TControl* TForm::FindComponent(const std::string& name) const
{
    for (const auto& control : FControls)
        if (control->Name() == name)
            return control.get();
    return nullptr;
}

void TForm::RegisterHandler(const std::string& name, TNotifyEvent handler) { FHandlers[name] = std::move(handler); }

void TForm::LoadLayout(const std::string& resource)
{
    QFile file(QString::fromStdString(resource));
    if (!file.open(QIODevice::ReadOnly))
        throw std::logic_error("layout not found: " + resource);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (document.isNull() || !document.isObject())
        throw std::logic_error("layout " + resource + " is not valid: " + error.errorString().toStdString());
    const QJsonObject form = document.object();

    FWidget->setObjectName(form.value(QLatin1String("Name")).toString());
    SetCaption(form.value(QLatin1String("Caption")).toString().toStdString());
    SetPosition(RequiredInt(form, "Left"), RequiredInt(form, "Top"));
    SetClientSize(RequiredInt(form, "ClientWidth"), RequiredInt(form, "ClientHeight"));

    for (const QJsonValue& value : form.value(QLatin1String("Controls")).toArray()) {
        const QJsonObject object = value.toObject();
        const QString kind = object.value(QLatin1String("Class")).toString();
        const std::string name = object.value(QLatin1String("Name")).toString().toStdString();
        const std::string caption = object.value(QLatin1String("Caption")).toString().toStdString();
        std::unique_ptr<TControl> control;
        if (kind == QLatin1String("TLabel")) {
            auto label = std::make_unique<TLabel>(this, name);
            label->SetCaption(caption);
            control = std::move(label);
        } else if (kind == QLatin1String("TEdit")) {
            auto edit = std::make_unique<TEdit>(this, name);
            edit->SetAccessibleName(object.value(QLatin1String("AccessibleName")).toString().toStdString());
            control = std::move(edit);
        } else if (kind == QLatin1String("TButton")) {
            auto button = std::make_unique<TButton>(this, name);
            button->SetCaption(caption);
            const std::string handler = object.value(QLatin1String("OnClick")).toString().toStdString();
            if (!handler.empty()) {
                const auto found = FHandlers.find(handler);
                if (found == FHandlers.end())
                    throw std::logic_error("layout names unknown handler " + handler);
                button->OnClick = found->second;
            }
            control = std::move(button);
        } else if (kind == QLatin1String("TPaintBox")) {
            control = std::make_unique<TPaintBox>(this, name);
        } else {
            throw std::logic_error("layout names unknown class " + kind.toStdString());
        }
        control->SetBounds(RequiredInt(object, "Left"), RequiredInt(object, "Top"), RequiredInt(object, "Width"),
                           RequiredInt(object, "Height"));
        control->SetColor(ParseColor(object.value(QLatin1String("Color")).toString(QStringLiteral("clDefault"))));
        control->SetTabOrder(object.value(QLatin1String("TabOrder")).toInt(-1));
        FControls.push_back(std::move(control));
    }

    // A label names controls that may come after it in the layout.
    for (const QJsonValue& value : form.value(QLatin1String("Controls")).toArray()) {
        const QJsonObject object = value.toObject();
        if (!object.contains(QLatin1String("LabelFor")))
            continue;
        auto* label = FindControl<TLabel>(object.value(QLatin1String("Name")).toString().toStdString());
        std::vector<TControl*> targets;
        for (const QJsonValue& target : object.value(QLatin1String("LabelFor")).toArray()) {
            TControl* control = FindComponent(target.toString().toStdString());
            if (label == nullptr || control == nullptr)
                throw std::logic_error("layout labels an unknown control " + target.toString().toStdString());
            targets.push_back(control);
        }
        label->SetLabelled(targets);
    }

    std::vector<TControl*> focusable;
    for (const auto& control : FControls)
        if (control->TabOrder() >= 0)
            focusable.push_back(control.get());
    std::stable_sort(focusable.begin(), focusable.end(),
                     [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (std::size_t i = 1; i < focusable.size(); ++i)
        QWidget::setTabOrder(focusable[i - 1]->Widget(), focusable[i]->Widget());
}
