#pragma once

// The locale's number separators, as Unicode code points.
struct TFormatSettings {
    char32_t DecimalSeparator = U'.';
    char32_t ThousandSeparator = U',';
};

// The program-wide settings: the toolkit fills them from the user's locale
// once, before the first command, and the commands convert their input with
// them.
extern TFormatSettings FormatSettings;
