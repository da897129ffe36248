#include "LocaleSeparators.h"

#include <clocale>
#include <cstring>
#include <cuchar>
#include <cwchar>
#include <langinfo.h>
#include <locale.h>

namespace {

// The one character of text in the locale's own encoding, else fallback.
char32_t SingleCharacter(const char* text, char32_t fallback)
{
    const std::size_t length = std::strlen(text);
    if (length == 0)
        return fallback;
    std::mbstate_t state{};
    char32_t character = 0;
    const std::size_t used = std::mbrtoc32(&character, text, length, &state);
    return used == length ? character : fallback;
}

} // namespace

TFormatSettings UserLocaleSeparators()
{
    TFormatSettings settings;
    // A locale object of its own, so that the program's global locale stays
    // as it is; its character type decodes the separators' bytes.
    const locale_t user = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr))
        return settings;
    const locale_t previous = uselocale(user);
    settings.DecimalSeparator = SingleCharacter(nl_langinfo_l(RADIXCHAR, user), settings.DecimalSeparator);
    settings.ThousandSeparator = SingleCharacter(nl_langinfo_l(THOUSEP, user), settings.ThousandSeparator);
    uselocale(previous);
    freelocale(user);
    return settings;
}
