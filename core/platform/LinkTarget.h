#pragma once

#include <filesystem>

namespace quintolane {

// Where a path leads once the symbolic links that it ends with are followed, the way opening it
// would follow them. On POSIX, paths such as /dev/stdout, /dev/fd/3 or /proc/self/fd/3 name one of
// this process's open descriptors: they are told apart, since the link behind them ("pipe:[…]",
// "socket:[…]", a deleted file) cannot be reopened like a file. Windows has no such paths; there
// the name that standardInputPath() gives stands for standard input.
struct LinkTarget {
    std::filesystem::path path;  // the last link's target, or the path itself when it is no link
    int descriptor = -1;         // the descriptor named, or -1

    // Throws QuintolaneError naming `path` when the links go round in a loop.
    [[nodiscard]] static LinkTarget of(const std::filesystem::path& path);
};

// The path that names this process's standard input: /dev/stdin on POSIX; on Windows a name that
// no file can have.
[[nodiscard]] std::filesystem::path standardInputPath();

}  // namespace quintolane
