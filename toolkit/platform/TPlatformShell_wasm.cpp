#include "TPlatformShell.h"

#include "BrowserColors.h"
#include "ScaleRule.h"
#include "TWebMirror.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>

#include <emscripten.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <exception>

namespace {

double DevicePixelRatio() { return EM_ASM_DOUBLE({ return window.devicePixelRatio || 1; }); }

// The page scrolls, so the window need not fit: the ratio rounded down.
int WholeScale(double ratio)
{
    constexpr int Unlimited = std::numeric_limits<int>::max();
    return TScaleRule::WholeScale(ratio, {}, {Unlimited, Unlimited});
}

// The style marks the control with the keyboard focus by a one-pixel line
// in a pale blue, which a keyboard user loses on a page among the browser's
// own focus rings. On the page the control with the focus gets a frame two
// pixels wide in a dark blue, at more than 3 : 1 against the window and
// against the box inside. On a dark window, where no one colour stands out
// from both the window and the light edit boxes, the frame is white with a
// black line inside it.
class TFocusFrameStyle final : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element == PE_PanelLineEdit && option->state.testFlag(State_HasFocus))
            DrawFrame(option->rect, option->palette, painter);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_PushButton && option->state.testFlag(State_HasFocus))
            DrawFrame(option->rect, option->palette, painter);
    }

private:
    static void DrawRing(const QRect& rect, int width, const QColor& color, QPainter* painter)
    {
        painter->setBrush(color);
        painter->drawRect(rect.left(), rect.top(), rect.width(), width);
        painter->drawRect(rect.left(), rect.bottom() - width + 1, rect.width(), width);
        painter->drawRect(rect.left(), rect.top(), width, rect.height());
        painter->drawRect(rect.right() - width + 1, rect.top(), width, rect.height());
    }

    static void DrawFrame(const QRect& rect, const QPalette& palette, QPainter* painter)
    {
        constexpr int Width = 2;
        painter->save();
        painter->setPen(Qt::NoPen);
        if (palette.color(QPalette::Window).lightness() < 128) {
            DrawRing(rect, Width, Qt::white, painter);
            DrawRing(rect.adjusted(Width, Width, -Width, -Width), 1, Qt::black, painter);
        } else {
            DrawRing(rect, Width, QColor(0x1a, 0x5f, 0xb4), painter);
        }
        painter->restore();
    }
};

bool PrefersDark()
{
    return EM_ASM_INT({ return window.matchMedia && window.matchMedia('(prefers-color-scheme: dark)').matches ? 1 : 0; }) != 0;
}

// A browser that prefers a dark scheme gets the dark palette that the Linux
// build shows under a dark desktop scheme, qt6ct's "darker": every role in
// QPalette's order, the same when the window is active or not.
void UseDarkPalette()
{
    constexpr std::array<QRgb, QPalette::NColorRoles> Colors = {
        0xffffffff, 0xff424245, 0xff979797, 0xff5e5c5b, 0xff302f2e, 0xff4a4947, 0xffffffff,
        0xffffffff, 0xffffffff, 0xff3d3d3d, 0xff222020, 0xffe7e4e0, 0xff12608a, 0xfff9f9f9,
        0xff0986d3, 0xffa70b06, 0xff5c5b5a, 0xffffffff, 0xff3f3f36, 0xffffffff, 0x80ffffff,
    };
    QPalette palette;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto which = static_cast<QPalette::ColorRole>(role);
        palette.setColor(QPalette::Active, which, QColor::fromRgba(Colors[static_cast<std::size_t>(role)]));
        palette.setColor(QPalette::Inactive, which, QColor::fromRgba(Colors[static_cast<std::size_t>(role)]));
        palette.setColor(QPalette::Disabled, which, QColor::fromRgba(Colors[static_cast<std::size_t>(role)]));
    }
    // Text that cannot be used is grey.
    for (const QPalette::ColorRole which : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                            QPalette::HighlightedText})
        palette.setColor(QPalette::Disabled, which, QColor(0x80, 0x80, 0x80));
    QApplication::setPalette(palette);
}

// A browser that forces its colours gives the program its system colours,
// as Windows high contrast gives a Windows program its own.
void UseBrowserPalette()
{
    const auto css = [](const char* keyword) {
        const TColor color = BrowserSystemColor(keyword);
        return QColor(Red(color), Green(color), Blue(color));
    };
    QPalette palette(css("ButtonFace"), css("Canvas"));
    palette.setColor(QPalette::WindowText, css("CanvasText"));
    palette.setColor(QPalette::Base, css("Field"));
    palette.setColor(QPalette::AlternateBase, css("Field"));
    palette.setColor(QPalette::Text, css("FieldText"));
    palette.setColor(QPalette::ButtonText, css("ButtonText"));
    palette.setColor(QPalette::Highlight, css("Highlight"));
    palette.setColor(QPalette::HighlightedText, css("HighlightText"));
    palette.setColor(QPalette::Link, css("LinkText"));
    palette.setColor(QPalette::ToolTipBase, css("Canvas"));
    palette.setColor(QPalette::ToolTipText, css("CanvasText"));
    palette.setColor(QPalette::PlaceholderText, css("GrayText"));
    for (const QPalette::ColorRole which : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, which, css("GrayText"));
    QApplication::setPalette(palette);
}

QPointer<QWidget> MainWindow;

// The platform gives no window back the activation when another goes, so
// the main window would not show the focus until a click. The open dialog,
// or else the main window, is made active again.
void ActivateWindow()
{
    QWidget* window = QApplication::activeModalWidget();
    if (window == nullptr)
        window = MainWindow;
    if (window != nullptr && window->isVisible() && QApplication::activeWindow() != window)
        window->activateWindow();
}

} // namespace

void TPlatformShell::BeforeApplication()
{
    // Qt takes the browser's device pixel ratio as it stands, 1.25 and 1.5
    // included; the scale rule makes it a whole number, and the page sizes
    // the canvas to match.
    // Below 1, a zoom out, Qt draws at the ratio itself, so that the window
    // shrinks with the zoom.
    const double ratio = DevicePixelRatio();
    const int scale = WholeScale(ratio);
    if (ratio > 1.0 && std::abs(scale - ratio) > 1e-6)
        SetScaleFactor(scale / ratio);
    // Qt's own hidden input for touch screens would fight the page's over
    // the focus and, with an iPad's identity, never reaches the edit box;
    // an unknown module leaves Qt without one.
    qputenv("QT_IM_MODULE", "none");
}

std::optional<double> TPlatformShell::ScaleFactorToFit(TSize) { return std::nullopt; }

void TPlatformShell::SetScaleFactor(double factor)
{
    qputenv("QT_SCALE_FACTOR", QByteArray::number(factor, 'g', 17));
}

void TPlatformShell::AfterApplication()
{
    // Qt's web platform defaults to a larger Vera; the desktop build shows
    // DejaVu Sans at 9 points, which the platform embeds too. Where the
    // scale rule rounded the ratio down, the text grows by what was left
    // over, as it follows the screen's resolution on a desktop.
    const double ratio = DevicePixelRatio();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(ratio > 1.0 ? 9.0 * ratio / WholeScale(ratio) : 9.0);
    QApplication::setFont(font);
    QApplication::setStyle(new TFocusFrameStyle);
    if (BrowserForcedColors())
        UseBrowserPalette();
    else if (PrefersDark())
        UseDarkPalette();
}

std::string TPlatformShell::ProgramName()
{
    // A page has no program file; the module the page loads has this name.
    return SAILBOAT_PROGRAM_NAME;
}

void TPlatformShell::ShowMainWindow(QWidget* window)
{
    // The page is the desktop and the canvas its screen, sized to the
    // window's layout: the window fills it, without a frame.
    MainWindow = window;
    window->showFullScreen();
    TWebMirror::Show(window);
}

void TPlatformShell::RunDialog(QMessageBox* box, const std::function<void(int)>& onAnswer)
{
    // A page cannot block in a nested event loop without rewriting the whole
    // program for it; the box is modal to the window it belongs to instead,
    // and its answer arrives as a signal once the failed command has ended.
    QObject::connect(box, &QDialog::finished, box, [box, onAnswer](int answer) {
        box->deleteLater();
        ActivateWindow();
        onAnswer(answer);
    });
    box->open();
    TWebMirror::ShowDialog(box);
}

void TPlatformShell::Announce(const std::string& text)
{
    TWebMirror::Refresh();
    // Qt's web platform shows screen readers nothing of the canvas.
    EM_ASM(
        {
            if (typeof Module.sailboatAnnounce === 'function')
                Module.sailboatAnnounce(UTF8ToString($0));
        },
        text.c_str());
}

void TPlatformShell::EndProgram()
{
    std::fflush(nullptr);
    // The page takes the canvas away and says that the program has ended;
    // then the runtime stops, so that no further event reaches the program.
    EM_ASM({
        if (typeof Module.sailboatEnded === 'function')
            Module.sailboatEnded();
    });
    emscripten_force_exit(0);
    std::terminate();
}
