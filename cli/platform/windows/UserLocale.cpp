/*
 * Reads the user's separators from the Windows regional settings, passing each through one helper
 * that converts it to UTF-8.
 */
#include "cli/platform/UserLocale.h"

#include <windows.h>

#include <iterator>
#include <string>

#include "cli/WindowsLocale.h"
#include "core/platform/windows/WideText.h"

namespace quintolane::cli {

namespace {

// One of the user's regional settings, in UTF-8.
std::string setting(LCTYPE type) {
    wchar_t value[128] = {};
    const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, value, static_cast<int>(std::size(value)));
    // The length counts the terminating null: a one-character separator gives 2 and keeps 1. A
    // failure gives 0 and an empty setting 1; both become an empty string.
    return length > 1 ? platform::utf8FromWide(std::wstring_view(value, static_cast<std::size_t>(length - 1)))
                      : std::string();
}

}  // namespace

LocaleFigures currentLocaleFigures() {
    LocaleFigures figures;
    figures.thousandsSeparator = setting(LOCALE_STHOUSAND);
    figures.timeSeparator = timeSeparatorFromWindowsPattern(setting(LOCALE_STIMEFORMAT));
    return figures;
}

}  // namespace quintolane::cli
