#include "cli/TerminalProgress.h"

#include <string>

namespace quintolane::cli {

void TerminalProgress::loaded(std::uint64_t lineCount) {
    m_lineCount = lineCount;
    m_enabled = m_enabled && lineCount >= kWorthShowingFrom;
}

void TerminalProgress::progress(std::uint64_t lineIndex) {
    if (!m_enabled) {
        return;
    }
    const int percent = static_cast<int>(lineIndex * 100 / m_lineCount);
    if (percent == m_percent) {
        return;
    }
    m_percent = percent;
    constexpr int kWidth = 40;
    const int filled = percent * kWidth / 100;
    const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(kWidth - filled), '.');
    std::fprintf(stderr, "\rTraitement [%s] %3d %%", bar.c_str(), percent);
    std::fflush(stderr);
    m_shown = true;
}

void TerminalProgress::finish() noexcept {
    if (m_shown) {
        std::fprintf(stderr, "\r%*s\r", 60, "");
        std::fflush(stderr);
        m_shown = false;
    }
}

}  // namespace quintolane::cli
