#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include "core/platform/windows/WideText.h"
#endif

// Runs a program the way a user's shell would, for the tests that run the tool as a whole: in a
// folder of its choosing, with arguments as the program's texts hold them (UTF-8 on Windows),
// standard streams taken from or sent to files, and a few variables added to the environment.
namespace childtest {

namespace fs = std::filesystem;

using ProcessId = long long;

struct Streams {
    fs::path in;   // empty: this process's own
    fs::path out;  // empty: this process's own
    fs::path err;  // empty: this process's own
};

#ifdef _WIN32

// The command line that gives `argument` back to CommandLineToArgvW() as it is: quotes around it,
// a quote in it escaped, and the backslashes before a quote or the end doubled.
inline std::wstring quotedArgument(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring quoted = L"\"";
    for (auto it = argument.begin();; ++it) {
        std::size_t backslashes = 0;
        while (it != argument.end() && *it == L'\\') {
            ++it;
            ++backslashes;
        }
        if (it == argument.end()) {
            quoted.append(backslashes * 2, L'\\');
            break;
        }
        if (*it == L'"') {
            quoted.append(backslashes * 2 + 1, L'\\');
        } else {
            quoted.append(backslashes, L'\\');
        }
        quoted.push_back(*it);
    }
    quoted.push_back(L'"');
    return quoted;
}

inline HANDLE inheritedHandle(const fs::path& path, bool forWriting, DWORD standard) {
    if (path.empty()) {
        return ::GetStdHandle(standard);
    }
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return ::CreateFileW(path.c_str(), forWriting ? GENERIC_WRITE : GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited,
                         forWriting ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The exit status, or -1 when the program could not be started.
inline int runProgram(const fs::path& program, const std::vector<std::string>& arguments, const fs::path& folder,
                      const Streams& streams, const std::vector<std::pair<std::string, std::string>>& environment = {},
                      ProcessId* processId = nullptr) {
    std::wstring commandLine = quotedArgument(program.native());
    for (const std::string& argument : arguments) {
        commandLine += L" " + quotedArgument(quintolane::platform::wideFromUtf8(argument));
    }
    for (const auto& [name, value] : environment) {
        ::SetEnvironmentVariableW(quintolane::platform::wideFromUtf8(name).c_str(),
                                  quintolane::platform::wideFromUtf8(value).c_str());
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inheritedHandle(streams.in, false, STD_INPUT_HANDLE);
    startup.hStdOutput = inheritedHandle(streams.out, true, STD_OUTPUT_HANDLE);
    startup.hStdError = inheritedHandle(streams.err, true, STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    // Wine now and then fails to start a program: it is started once more then, as the tests'
    // runner does for the test programs themselves. A program that ran is never run again.
    bool started = false;
    for (int attempt = 0; attempt < 2 && !started; ++attempt) {
        started = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                   folder.c_str(), &startup, &process);
    }
    for (const auto& [name, value] : environment) {
        ::SetEnvironmentVariableW(quintolane::platform::wideFromUtf8(name).c_str(), nullptr);
    }
    const auto closeOwn = [](const fs::path& path, HANDLE handle) {
        if (!path.empty() && handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle);
        }
    };
    closeOwn(streams.in, startup.hStdInput);
    closeOwn(streams.out, startup.hStdOutput);
    closeOwn(streams.err, startup.hStdError);
    if (!started) {
        return -1;
    }
    if (processId != nullptr) {
        *processId = process.dwProcessId;
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return static_cast<int>(status);
}

#else

// The exit status, or -1 when the program was ended by a signal or could not be started.
inline int runProgram(const fs::path& program, const std::vector<std::string>& arguments, const fs::path& folder,
                      const Streams& streams, const std::vector<std::pair<std::string, std::string>>& environment = {},
                      ProcessId* processId = nullptr) {
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        const auto redirect = [](const fs::path& path, int flags, int fd) {
            if (!path.empty()) {
                const int opened = ::open(path.c_str(), flags, 0600);
                if (opened < 0 || ::dup2(opened, fd) < 0) {
                    ::_exit(126);
                }
                ::close(opened);
            }
        };
        redirect(streams.in, O_RDONLY, STDIN_FILENO);
        redirect(streams.out, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
        redirect(streams.err, O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
        for (const auto& [name, value] : environment) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        if (::chdir(folder.c_str()) != 0) {
            ::_exit(126);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (processId != nullptr) {
        *processId = child;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#endif

}  // namespace childtest
