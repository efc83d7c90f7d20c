#include <filesystem>
#include <system_error>

#include "core/TextHelpers.h"

namespace quintolane {

std::string programFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || program.empty()) {
        // Without /proc the best answer is the current folder, which is where the program was started.
        return std::filesystem::current_path().string() + "/";
    }
    std::string path = program.string();
    return path.substr(0, path.find_last_of('/') + 1);
}

}  // namespace quintolane
