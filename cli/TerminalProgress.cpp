#include "cli/TerminalProgress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

namespace quintolane::cli {

namespace {

constexpr int kWidestBar = 40;
constexpr int kNarrowestBar = 10;

// The terminal's width in columns, 80 when it does not say.
int terminalColumns() noexcept {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return 80;
}

}  // namespace

std::string TerminalProgress::barText(int percent, int columns) {
    percent = std::clamp(percent, 0, 100);
    char figure[8];
    std::snprintf(figure, sizeof figure, "%3d %%", percent);
    const std::string tail = std::string("] ") + figure;  // "] 100 %"
    const int room = columns - 1;                         // the last column stays empty
    const auto barOf = [&](int width) {
        const int filled = percent * width / 100;
        return std::string(static_cast<std::size_t>(filled), '#') +
               std::string(static_cast<std::size_t>(width - filled), '.');
    };
    const std::string word = "Traitement [";
    const int withWord = room - static_cast<int>(word.size() + tail.size());
    if (withWord >= kNarrowestBar) {
        return word + barOf(std::min(withWord, kWidestBar)) + tail;
    }
    const int withoutWord = room - static_cast<int>(1 + tail.size());
    if (withoutWord >= kNarrowestBar) {
        return std::string("[") + barOf(std::min(withoutWord, kWidestBar)) + tail;
    }
    const std::string alone = figure;
    return static_cast<int>(alone.size()) <= room ? alone : std::string();
}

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
    const std::string text = barText(percent, terminalColumns());
    // What a wider earlier bar left is blanked out; the cursor goes back to the line's start.
    const std::size_t blanks = m_drawnWidth > text.size() ? m_drawnWidth - text.size() : 0;
    std::fprintf(stderr, "\r%s%*s\r", text.c_str(), static_cast<int>(blanks), "");
    std::fflush(stderr);
    m_drawnWidth = text.size();
}

void TerminalProgress::finish() noexcept {
    if (m_drawnWidth > 0) {
        std::fprintf(stderr, "\r%*s\r", static_cast<int>(m_drawnWidth), "");
        std::fflush(stderr);
        m_drawnWidth = 0;
    }
}

}  // namespace quintolane::cli
