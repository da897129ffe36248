#include "TTerminationSignals.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWinEventNotifier>

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Set by the console's handler thread, waited for by the event loop.
HANDLE Requested = nullptr;

BOOL WINAPI HandleConsoleEvent(DWORD type)
{
    switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        SetEvent(Requested);
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        // The system ends the process as soon as this handler returns, so it
        // waits here while the event loop stops and main returns; the exit
        // code is then the program's own.
        SetEvent(Requested);
        Sleep(INFINITE);
        return TRUE;
    default:
        return FALSE;
    }
}

// The end of the session reaches every top-level window as WM_ENDSESSION,
// and the system may end the process as soon as the first one has been
// handled, before the event loop could stop. So the program ends right here,
// with the exit code of a close; the system takes its windows down with it.
class TEndSessionFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const auto* msg = static_cast<const MSG*>(message);
        if (msg->message != WM_ENDSESSION || msg->wParam == FALSE)
            return false;
        std::fflush(nullptr);
        std::_Exit(0);
    }
};

} // namespace

struct TTerminationSignals::Watchers {
    QWinEventNotifier Notifier;
    TEndSessionFilter Filter;

    explicit Watchers(HANDLE event) : Notifier(event) {}
};

TTerminationSignals::TTerminationSignals(void (*onSignal)()) : FOnSignal(onSignal)
{
    Requested = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (Requested == nullptr)
        return;
    FWatchers = std::make_unique<Watchers>(Requested);
    QObject::connect(&FWatchers->Notifier, &QWinEventNotifier::activated, [this] { FOnSignal(); });
    QCoreApplication::instance()->installNativeEventFilter(&FWatchers->Filter);
    SetConsoleCtrlHandler(HandleConsoleEvent, TRUE);
}

TTerminationSignals::~TTerminationSignals()
{
    if (Requested == nullptr)
        return;
    SetConsoleCtrlHandler(HandleConsoleEvent, FALSE);
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(&FWatchers->Filter);
    FWatchers.reset();
    CloseHandle(Requested);
    Requested = nullptr;
}
