#include "LocaleSeparators.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>

// glibc parses LOCPATH once, into storage it keeps for the life of the
// process and never frees: no leak of the program's, for LeakSanitizer.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }

namespace {

// The environment a user starts the program in, and the separators the C
// library's numeric locale gives there. The locales come from the folder
// in LOCPATH, compiled for the test.
struct LocaleRow {
    const char* Name;
    const char* All;
    const char* Numeric;
    const char* Lang;
    char32_t Decimal;
    char32_t Thousand;
};

void PrintTo(const LocaleRow& row, std::ostream* out) { *out << row.Name; }

class UserLocale : public testing::TestWithParam<LocaleRow> {
protected:
    static void Set(const char* name, const char* value)
    {
        if (value == nullptr)
            unsetenv(name);
        else
            setenv(name, value, 1);
    }
};

TEST_P(UserLocale, GivesTheCLibrarysSeparators)
{
    ASSERT_NE(std::getenv("LOCPATH"), nullptr) << "the test's locales are missing";
    const LocaleRow& row = GetParam();
    Set("LC_ALL", row.All);
    Set("LC_NUMERIC", row.Numeric);
    Set("LANG", row.Lang);
    const TFormatSettings settings = UserLocaleSeparators();
    EXPECT_EQ(static_cast<std::uint32_t>(settings.DecimalSeparator), static_cast<std::uint32_t>(row.Decimal));
    EXPECT_EQ(static_cast<std::uint32_t>(settings.ThousandSeparator), static_cast<std::uint32_t>(row.Thousand));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UserLocale,
    testing::Values(
        // C has no thousands separator: the toolkit's own stands in.
        LocaleRow{"C", "C", nullptr, nullptr, U'.', U','},
        LocaleRow{"Russian", nullptr, nullptr, "ru_RU.UTF-8", U',', U'\u202F'},
        LocaleRow{"German", nullptr, nullptr, "de_DE.UTF-8", U',', U'.'},
        LocaleRow{"SwissGerman", nullptr, nullptr, "de_CH.UTF-8", U'.', U'\u2019'},
        LocaleRow{"SwissFrench", nullptr, nullptr, "fr_CH.UTF-8", U'.', U'\u2019'},
        LocaleRow{"EgyptianArabic", nullptr, nullptr, "ar_EG.UTF-8", U'.', U','},
        LocaleRow{"NumbersApartFromTheLanguage", nullptr, "de_DE.UTF-8", "ru_RU.UTF-8", U',', U'.'},
        LocaleRow{"EnglishNumbersInARussianSession", nullptr, "C", "ru_RU.UTF-8", U'.', U','},
        LocaleRow{"AllOverridesNumbers", "fr_CH.UTF-8", "de_DE.UTF-8", "ru_RU.UTF-8", U'.', U'\u2019'},
        LocaleRow{"ALocaleThatIsNotThere", nullptr, nullptr, "xx_YY.UTF-8", U'.', U',' }),
    [](const testing::TestParamInfo<LocaleRow>& info) { return std::string(info.param.Name); });

} // namespace
