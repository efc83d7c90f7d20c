/*
 * Finds the running executable's folder as UTF-8 with its final separator, or empty on failure.
 */
#include <windows.h>

#include <string>

#include "core/TextHelpers.h"
#include "core/platform/windows/WideText.h"

namespace quintolane {

std::string programFolder() {
    std::wstring program(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
        if (length == 0) {
            return {};
        }
        // A truncated name fills the buffer, so only a smaller length proves it whole.
        if (length < program.size()) {
            program.resize(length);
            break;
        }
        program.resize(program.size() * 2);  // cut short: a longer name
    }
    // "C:\apps\tool.exe" gives "C:\apps\".
    return platform::utf8FromWide(program.substr(0, program.find_last_of(L"\\/") + 1));
}

}  // namespace quintolane
