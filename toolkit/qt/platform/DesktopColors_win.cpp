#include "DesktopColors.h"

#include <windows.h>

#include <cwchar>

std::optional<TColor> DesktopColor(TColor systemColor)
{
    if (!IsSystemColor(systemColor))
        return std::nullopt;
    // A COLORREF keeps red in its low byte, as a TColor does.
    const int index = static_cast<int>(systemColor & 0xFFu);
    if (GetSysColorBrush(index) == nullptr)
        return std::nullopt;
    return static_cast<TColor>(GetSysColor(index) & 0xFFFFFFu);
}

bool DesktopHighContrast()
{
    HIGHCONTRASTW setting = {};
    setting.cbSize = sizeof setting;
    if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof setting, &setting, 0) &&
        (setting.dwFlags & HCF_HIGHCONTRASTON) != 0)
        return true;
    // Windows keeps the setting in the user's registry as well. Wine
    // reports high contrast as off whatever is set there, so the stored
    // flags are read too.
    wchar_t flags[16] = {};
    DWORD size = sizeof flags;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Accessibility\\HighContrast", L"Flags", RRF_RT_REG_SZ,
                     nullptr, flags, &size) != ERROR_SUCCESS)
        return false;
    return (wcstoul(flags, nullptr, 10) & HCF_HIGHCONTRASTON) != 0;
}
