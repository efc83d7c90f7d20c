#include "cli/platform/Console.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdlib>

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

}  // namespace

std::vector<std::string> commandLineArguments(int, char**) {
    // main()'s arguments went through the ANSI code page, which cannot write most names.
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; wide != nullptr && i < count; ++i) {
        arguments.push_back(platform::utf8FromWide(wide[i]));
    }
    ::LocalFree(wide);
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
