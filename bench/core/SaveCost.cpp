// What writing a result to the disk before renaming it costs. A result of the given size is saved
// in the given folder, alternately as the tool saves it (AtomicOutputFile: the file is synced
// before the rename and its folder after) and the way it was saved before that, written and
// renamed with nothing synced, its pages left for the system to write back later. Each save is
// timed from the creation of the temporary file to its name in place; sync() runs before each, so
// that no earlier save's write-back falls into the next one.
//
//   quintolane_save_cost FOLDER [MIB] [RUNS]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/AtomicOutputFile.h"
#include "core/QuintolaneError.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

void writeAll(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            std::perror("write");
            std::exit(1);
        }
        done += static_cast<std::size_t>(written);
    }
}

double durableSave(const fs::path& folder, const std::string& bytes) {
    const auto start = Clock::now();
    quintolane::AtomicOutputFile file(folder, folder / "save-cost.ged");
    writeAll(file.fd(), bytes);
    file.commit(folder / "save-cost.ged");
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double unsyncedSave(const fs::path& folder, const std::string& bytes) {
    const auto start = Clock::now();
    const fs::path temporary = folder / ".save-cost.tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    writeAll(fd, bytes);
    ::close(fd);
    ::rename(temporary.c_str(), (folder / "save-cost.ged").c_str());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [MIB] [RUNS]\n", argv[0]);
        return 2;
    }
    const fs::path folder = argv[1];
    const std::size_t mebibytes = argc > 2 ? static_cast<std::size_t>(std::max(1, std::atoi(argv[2]))) : 211;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;

    std::string bytes;
    bytes.reserve(mebibytes << 20);
    while (bytes.size() < (mebibytes << 20)) {
        bytes += "2 GIVN Dupont\r\n1 BIRT\r\n2 DATE 1 JAN 1900\r\n";
    }
    std::vector<double> durable;
    std::vector<double> unsynced;
    try {
        for (int run = 0; run < runs; ++run) {
            fs::remove(folder / "save-cost.ged");
            ::sync();
            durable.push_back(durableSave(folder, bytes));
            fs::remove(folder / "save-cost.ged");
            ::sync();
            unsynced.push_back(unsyncedSave(folder, bytes));
        }
    } catch (const quintolane::QuintolaneError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    fs::remove(folder / "save-cost.ged");
    const double withSync = median(durable);
    const double without = median(unsynced);
    std::printf("%zu MiB in %s, medians of %d saves:\n", bytes.size() >> 20, folder.c_str(), runs);
    std::printf("  synced before and after the rename   %8.3f s\n", withSync);
    std::printf("  written and renamed, nothing synced  %8.3f s\n", without);
    std::printf("  cost of the syncs                    %8.3f s (%.1f ms per MiB)\n", withSync - without,
                (withSync - without) * 1000.0 / static_cast<double>(mebibytes));
    return 0;
}
