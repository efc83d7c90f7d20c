#include "cli/platform/Console.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdlib>

#include "cli/OperandWords.h"
#include "core/platform/windows/WideText.h"

namespace quintolane::cli {

namespace {

UINT g_originalOutputPage = 0;

// The console is the user's, and outlives the tool: it gets its code page back.
void restoreConsolePage() {
    if (g_originalOutputPage != 0) {
        ::SetConsoleOutputCP(g_originalOutputPage);
    }
}

// The names that a word with wildcards (* and ?, which no Windows name holds) matches in its
// folder, sorted, as a POSIX shell would give them; the word itself when nothing matches, so that
// the run says that it cannot be opened.
std::vector<std::string> matchesOf(const std::string& word) {
    const std::wstring pattern = platform::wideFromUtf8(word);
    const std::size_t separator = pattern.find_last_of(L"\\/:");
    const std::wstring folder = separator == std::wstring::npos ? std::wstring() : pattern.substr(0, separator + 1);
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry{};
    const HANDLE listing =
        ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (listing != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring_view name(entry.cFileName);
            if (name != L"." && name != L"..") {
                names.push_back(platform::utf8FromWide(folder + entry.cFileName));
            }
        } while (::FindNextFileW(listing, &entry));
        ::FindClose(listing);
    }
    std::sort(names.begin(), names.end());
    return names.empty() ? std::vector<std::string>{word} : names;
}

}  // namespace

std::vector<std::string> commandLineArguments(int, char**) {
    // main()'s arguments went through the ANSI code page, which cannot write most names.
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> words;
    for (int i = 1; wide != nullptr && i < count; ++i) {
        words.push_back(platform::utf8FromWide(wide[i]));
    }
    ::LocalFree(wide);
    // cmd.exe and PowerShell leave "*.ged" to the program.
    const std::vector<bool> operands = operandWords(words);
    std::vector<std::string> arguments;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (operands[i] && words[i].find_first_of("*?") != std::string::npos) {
            const std::vector<std::string> names = matchesOf(words[i]);
            arguments.insert(arguments.end(), names.begin(), names.end());
        } else {
            arguments.push_back(words[i]);
        }
    }
    return arguments;
}

void prepareStandardStreams() noexcept {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::_get_osfhandle(fd) == -1 || ::_get_osfhandle(fd) == -2) {
            const int stand = ::_wopen(L"NUL", _O_RDONLY | _O_BINARY);
            if (stand >= 0 && stand != fd) {
                (void)::_dup2(stand, fd);
                ::_close(stand);
            }
        }
        (void)::_setmode(fd, _O_BINARY);
    }
    const UINT page = ::GetConsoleOutputCP();
    if (page != 0 && page != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
        g_originalOutputPage = page;
        std::atexit(restoreConsolePage);
    }
}

bool isTerminal(int fd) noexcept {
    // _isatty() says yes for NUL and the serial ports as well: only a console has a mode.
    DWORD mode = 0;
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

int terminalColumns() noexcept {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &info)) {
        const int columns = info.srWindow.Right - info.srWindow.Left + 1;
        if (columns > 0) {
            return columns;
        }
    }
    return 80;
}

bool terminalIsUtf8() {
    return true;
}

}  // namespace quintolane::cli
