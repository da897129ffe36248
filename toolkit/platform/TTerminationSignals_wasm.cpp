#include "TTerminationSignals.h"

// A page has no signals: the browser ends it by closing the tab, which
// stops the program with the page.
struct TTerminationSignals::Watchers {};

TTerminationSignals::TTerminationSignals(void (*onSignal)()) : FOnSignal(onSignal) {}

TTerminationSignals::~TTerminationSignals() = default;
