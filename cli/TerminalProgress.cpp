#include "cli/TerminalProgress.h"

#include <string>

namespace quintolane::cli {

void TerminalProgress::loaded(std::uint64_t lineCount) {
    lineCount_ = lineCount;
    enabled_ = enabled_ && lineCount >= kWorthShowingFrom;
}

void TerminalProgress::progress(std::uint64_t lineIndex) {
    if (!enabled_) {
        return;
    }
    const int percent = static_cast<int>(lineIndex * 100 / lineCount_);
    if (percent == percent_) {
        return;
    }
    percent_ = percent;
    constexpr int kWidth = 40;
    const int filled = percent * kWidth / 100;
    const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(kWidth - filled), '.');
    std::fprintf(stderr, "\rTraitement [%s] %3d %%", bar.c_str(), percent);
    std::fflush(stderr);
    shown_ = true;
}

void TerminalProgress::finish() noexcept {
    if (shown_) {
        std::fprintf(stderr, "\r%*s\r", 60, "");
        std::fflush(stderr);
        shown_ = false;
    }
}

}  // namespace quintolane::cli
