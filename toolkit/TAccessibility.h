#pragma once

// What assistive technology learns about the toolkit's widgets beyond what
// Qt tells by itself: forms are frames, paint boxes are graphics, a label
// names every control it labels. Installed once, before the first form.
class TAccessibility {
public:
    static void Install();

    // The object name of the error dialog's message view, which is reported
    // as a label.
    static constexpr const char* MessageViewName = "MessageText";
};
