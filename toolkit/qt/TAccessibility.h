#pragma once

// What assistive technology learns about the toolkit's widgets beyond what
// Qt tells by itself: forms are frames, paint boxes are graphics with an
// announcer, a label names every control it labels, the error dialog's icon
// and message read as labels, and a widget's focus is reported before its
// other events. Installed once, before the first form.
class TAccessibility {
public:
    static void Install();

    // The object name of the error dialog's message view, which is reported
    // as a label.
    static constexpr const char* MessageViewName = "MessageText";
};
