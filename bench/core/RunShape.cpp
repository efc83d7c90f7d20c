// One whole run of the name swap on a file, as the command-line tool makes it, timed, with the
// peak of the process's anonymous memory (RssAnon in /proc/self/status, read every millisecond by
// a second thread) beside it. The mapped source is file memory, not anonymous memory, so the peak
// is what the run itself needs: part buffers, the output chunk, the report.
//
//   quintolane_run_shape FILE [--report] [--output PATH] [--runs N]
//
// Prints one line: the fastest and the median wall time of the runs, and the highest peak.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/NameSwapRun.h"
#include "core/QuintolaneError.h"
#include "core/RunObserver.h"

namespace {

using namespace quintolane;
using Clock = std::chrono::steady_clock;

// RssAnon in KiB, or -1 where the system does not say.
long anonymousKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("RssAnon:", 0) == 0) {
            return std::strtol(line.c_str() + 8, nullptr, 10);
        }
    }
    return -1;
}

// Reads RssAnon every millisecond until stopped, keeping the highest value.
class AnonymousPeak {
public:
    AnonymousPeak()
        : m_thread([this] {
              while (!m_stop.load()) {
                  m_peak.store(std::max(m_peak.load(), anonymousKiB()));
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }) {}
    ~AnonymousPeak() {
        m_stop.store(true);
        m_thread.join();
    }
    AnonymousPeak(const AnonymousPeak&) = delete;
    AnonymousPeak& operator=(const AnonymousPeak&) = delete;
    [[nodiscard]] long peakKiB() const { return std::max(m_peak.load(), anonymousKiB()); }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_peak{0};
    std::thread m_thread;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [--report] [--output PATH] [--runs N]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path source = argv[1];
    PassOptions options;
    OutputChoice output = OutputChoice::nothing();
    int runs = 5;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--report") == 0) {
            options.listLines = true;
        } else if (std::strcmp(argv[i], "--output") == 0 && i + 1 < argc) {
            output = OutputChoice::file(argv[++i]);
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            return 2;
        }
    }

    std::vector<double> seconds;
    long peak = 0;
    const long before = anonymousKiB();
    try {
        for (int run = 0; run < runs; ++run) {
            RunObserver quiet;
            const AnonymousPeak sampler;
            const auto start = Clock::now();
            const RunResult result = runNameSwap(source, output, quiet, options);
            seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            peak = std::max(peak, sampler.peakKiB());
            (void)result;
        }
    } catch (const QuintolaneError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("%-28s %8.3f s fastest %8.3f s median   peak anonymous %7.1f MiB (%.1f before the runs)\n",
                source.filename().c_str(), seconds.front(), seconds[seconds.size() / 2],
                static_cast<double>(peak) / 1024.0, static_cast<double>(before) / 1024.0);
    return 0;
}
