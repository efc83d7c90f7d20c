// A whole-file copy made as durable as the tool's saves, the second yardstick of compare.sh beside
// cp: the bytes go from file to file inside the kernel (copy_file_range, as cp does), into a hidden
// file beside the target, which is synced, renamed over the target, and its folder synced. cp
// syncs nothing; this is what the same copy costs when the result must be on the disk at the end.
//
//   quintolane_durable_copy SOURCE TARGET
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void fail(const char* what, const std::string& path) {
    std::fprintf(stderr, "quintolane_durable_copy: %s %s: %s\n", what, path.c_str(), std::strerror(errno));
    std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quintolane_durable_copy SOURCE TARGET\n");
        return 2;
    }
    const std::string source = argv[1];
    const std::string target = argv[2];
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string hidden = folder + "." + target.substr(slash + 1) + ".copy";

    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        fail("cannot open", source);
    }
    struct stat status {};
    if (::fstat(in, &status) != 0) {
        fail("cannot stat", source);
    }
    const int out = ::open(hidden.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) {
        fail("cannot create", hidden);
    }
    for (off_t left = status.st_size; left > 0;) {
        const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, static_cast<std::size_t>(left), 0);
        if (copied < 0 && errno == EINTR) {
            continue;
        }
        if (copied <= 0) {
            fail("cannot copy into", hidden);
        }
        left -= copied;
    }
    if (::fsync(out) != 0 || ::close(out) != 0) {
        fail("cannot sync", hidden);
    }
    if (::rename(hidden.c_str(), target.c_str()) != 0) {
        fail("cannot rename onto", target);
    }
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0 || ::fsync(directory) != 0) {
        fail("cannot sync", folder);
    }
    return 0;
}
