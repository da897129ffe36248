#include "TTerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int WriteEnd = -1;
int ReadEnd = -1;

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void HandleSignal(int number)
{
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(number);
    // A full pipe already holds a request; nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t written = write(WriteEnd, &byte, 1);
    errno = saved;
}

} // namespace

// The signal handler only writes the signal's number to a pipe; the event
// loop reads it.
struct TTerminationSignals::Watchers {
    QSocketNotifier Notifier;

    explicit Watchers(int readEnd) : Notifier(readEnd, QSocketNotifier::Read) {}
};

TTerminationSignals::TTerminationSignals(void (*onSignal)()) : FOnSignal(onSignal)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    ReadEnd = ends[0];
    WriteEnd = ends[1];
    FWatchers = std::make_unique<Watchers>(ReadEnd);
    QObject::connect(&FWatchers->Notifier, &QSocketNotifier::activated, [this] {
        unsigned char bytes[16];
        while (read(ReadEnd, bytes, sizeof bytes) > 0) {
        }
        FOnSignal();
    });

    struct sigaction action = {};
    action.sa_handler = HandleSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : Signals)
        sigaction(number, &action, nullptr);
}

TTerminationSignals::~TTerminationSignals()
{
    if (ReadEnd < 0)
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int number : Signals)
        sigaction(number, &action, nullptr);
    FWatchers.reset();
    close(ReadEnd);
    close(WriteEnd);
    ReadEnd = WriteEnd = -1;
}
