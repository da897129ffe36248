#pragma once

#include <memory>

// Turns the desktop's requests to end the program into a request to stop the
// event loop, so that a logout, a shutdown or a kill ends the program as
// closing its main window does. Which requests those are is the platform's
// affair: SIGTERM, SIGINT and SIGHUP on Unix; the end of the session and the
// console's control events on Windows. Each is handed to the event loop,
// which runs the callback.
class TTerminationSignals {
public:
    explicit TTerminationSignals(void (*onSignal)());
    ~TTerminationSignals();

    TTerminationSignals(const TTerminationSignals&) = delete;
    TTerminationSignals& operator=(const TTerminationSignals&) = delete;

private:
    struct Watchers;

    void (*FOnSignal)();
    std::unique_ptr<Watchers> FWatchers;
};
