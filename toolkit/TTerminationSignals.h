#pragma once

#include <memory>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a request to stop the event loop, so
// that a logout or a kill ends the program as closing its main window does.
// The signal handler only writes the signal's number to a pipe; the event
// loop reads it and runs the callback.
class TTerminationSignals {
public:
    explicit TTerminationSignals(void (*onSignal)());
    ~TTerminationSignals();

    TTerminationSignals(const TTerminationSignals&) = delete;
    TTerminationSignals& operator=(const TTerminationSignals&) = delete;

private:
    void Drain();

    void (*FOnSignal)();
    std::unique_ptr<QSocketNotifier> FNotifier;
};
