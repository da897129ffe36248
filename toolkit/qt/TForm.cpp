#include "TForm.h"

#include "ColorConversion.h"
#include "TApplication.h"
#include "TButton.h"
#include "TControl.h"
#include "TEdit.h"
#include "TFormWidget.h"
#include "TLabel.h"
#include "TPaintBox.h"
#include "TWidgetPeer.h"

#include <QCloseEvent>
#include <QWidget>

TForm::TForm() : FPeer(std::make_unique<TWidgetPeer>(new TFormWidget(*this)))
{
    FPeer->Widget->setAttribute(Qt::WA_DeleteOnClose, false);
}

TForm::~TForm()
{
    // The controls only refer to their widgets; the form's widget owns them.
    FControls.clear();
    delete FPeer->Widget;
}

std::string TForm::Caption() const { return FPeer->Widget->windowTitle().toStdString(); }
void TForm::SetCaption(const std::string& caption) { FPeer->Widget->setWindowTitle(QString::fromStdString(caption)); }
int TForm::Left() const { return FPeer->Widget->x(); }
int TForm::Top() const { return FPeer->Widget->y(); }
void TForm::SetPosition(int left, int top) { FPeer->Widget->move(left, top); }
int TForm::ClientWidth() const { return FPeer->Widget->width(); }
int TForm::ClientHeight() const { return FPeer->Widget->height(); }
void TForm::SetClientSize(int width, int height) { FPeer->Widget->resize(width, height); }
bool TForm::Visible() const { return FPeer->Widget->isVisible(); }
void TForm::Show()
{
    FPeer->Widget->show();
    if (!FControlsFitted)
        QMetaObject::invokeMethod(FPeer->Widget, [this] { FitControls(); }, Qt::QueuedConnection);
}

void TForm::Hide() { FPeer->Widget->hide(); }
void TForm::Close() { FPeer->Widget->close(); }

TColor TForm::ResolvedColor() const { return FromQColor(FPeer->Widget->palette().color(QPalette::Window)); }

void TForm::SetName(const std::string& name) { FPeer->Widget->setObjectName(QString::fromStdString(name)); }

void TForm::ArrangeTabOrder(const std::vector<TControl*>& focusable)
{
    for (std::size_t i = 1; i < focusable.size(); ++i)
        QWidget::setTabOrder(QtWidget(focusable[i - 1]), QtWidget(focusable[i]));
}
