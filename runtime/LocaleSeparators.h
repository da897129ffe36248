#pragma once

#include "FormatSettings.h"

// The decimal and thousands separators of the user's own number format, as
// the system gives them to every program: on Unix the C library's numeric
// locale (LC_ALL, LC_NUMERIC, LANG), on Windows the user's regional
// settings with the user's own changes. A separator that is not exactly one
// character, or that the system does not give, is the toolkit's own ("."
// or ",").
TFormatSettings UserLocaleSeparators();
