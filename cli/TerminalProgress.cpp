/*
 * Draws a one-line bar on standard error as the run reports its lines or bytes. loaded() and
 * stepProgress() decide whether the current stage is big enough to show, and progress() obeys the
 * last decision. draw() remembers the percentage, word and width on screen, to skip identical
 * redraws and to blank out leftovers.
 */
#include "cli/TerminalProgress.h"

#include <algorithm>

#include "cli/platform/Console.h"

namespace quintolane::cli {

namespace {

constexpr int kWidestBar = 40;
constexpr int kNarrowestBar = 10;

}  // namespace

std::string TerminalProgress::barText(int percent, int columns, std::string_view word) {
    percent = std::clamp(percent, 0, 100);
    char figure[8];
    std::snprintf(figure, sizeof figure, "%3d %%", percent);
    const std::string tail = std::string("] ") + figure;  // "] 100 %"
    const int room = columns - 1;                         // the last column stays empty
    const auto barOf = [&](int width) {
        // Rounded down: 45 % of 40 marks is 18 "#" and 22 ".", and the bar is full only at 100 %.
        const int filled = percent * width / 100;
        return std::string(static_cast<std::size_t>(filled), '#') +
               std::string(static_cast<std::size_t>(width - filled), '.');
    };
    const std::string head = std::string(word) + " [";
    // "Traitement [" takes 12 columns and the tail 7. On 80 columns 60 are left, cut to 40; on 29
    // only 9, so the word goes and the bar gets 20.
    const int withWord = room - static_cast<int>(head.size() + tail.size());
    if (withWord >= kNarrowestBar) {
        return head + barOf(std::min(withWord, kWidestBar)) + tail;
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
    // The threshold also keeps m_lineCount above zero for the division in progress().
    m_enabled = m_allowed && lineCount >= kWorthShowingFrom;
    if (!m_enabled) {
        finish();  // the bar of a step before, if any
    }
}

void TerminalProgress::progress(std::uint64_t lineIndex) {
    if (m_enabled) {
        draw(static_cast<int>(lineIndex * 100 / m_lineCount), "Traitement");
    }
}

void TerminalProgress::stepProgress(Step step, std::uint64_t doneBytes, std::uint64_t totalBytes) {
    m_enabled = m_allowed && totalBytes >= kStepWorthShowingFrom;
    if (!m_enabled) {
        finish();
    } else {
        draw(static_cast<int>(std::min(doneBytes, totalBytes) * 100 / totalBytes),
             step == Step::Unpacking ? "Extraction" : "Archivage");
    }
}

void TerminalProgress::draw(int percent, std::string_view word) {
    if (percent == m_percent && word == m_word) {
        return;
    }
    m_percent = percent;
    // Only a view is kept, so the word must outlive the bar; the callers here pass literals.
    m_word = word;
    const std::string text = barText(percent, terminalColumns(), word);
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
    // No real percentage equals -1, so the next draw() is never skipped.
    m_percent = -1;
}

}  // namespace quintolane::cli
