#include "LocaleSeparators.h"

#include <windows.h>

namespace {

// The user's value of a number format setting, as one character, else
// fallback. Without LOCALE_NOUSEROVERRIDE the user's own changes count.
char32_t UserSetting(LCTYPE setting, char32_t fallback)
{
    wchar_t text[8] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, setting, text, 8);
    // The length counts the terminating NUL; a pair of surrogates is one
    // character too.
    if (length == 2)
        return static_cast<char32_t>(text[0]);
    if (length == 3 && text[0] >= 0xD800 && text[0] < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000)
        return 0x10000 + ((static_cast<char32_t>(text[0]) - 0xD800) << 10) + (static_cast<char32_t>(text[1]) - 0xDC00);
    return fallback;
}

} // namespace

TFormatSettings UserLocaleSeparators()
{
    TFormatSettings settings;
    settings.DecimalSeparator = UserSetting(LOCALE_SDECIMAL, settings.DecimalSeparator);
    settings.ThousandSeparator = UserSetting(LOCALE_STHOUSAND, settings.ThousandSeparator);
    return settings;
}
