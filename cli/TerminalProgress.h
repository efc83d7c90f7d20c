#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/RunObserver.h"

namespace quintolane::cli {

// A progress bar on standard error, redrawn only when the percentage changes. It fits the
// terminal's width, read at every drawing (the window may be resized meanwhile), and never fills
// the last column, where a terminal would wrap; once done it is erased, leaving the line empty.
// An archive's run shows the taking out of its text ("Extraction") and the writing of the new
// archive ("Archivage") around the pass over the lines ("Traitement").
class TerminalProgress final : public RunObserver {
public:
    // Files of fewer lines, and steps of fewer bytes, are done before a bar would be worth reading.
    static constexpr std::uint64_t kWorthShowingFrom = 200000;
    static constexpr std::uint64_t kStepWorthShowingFrom = std::uint64_t{8} << 20;

    explicit TerminalProgress(bool enabled) noexcept : m_allowed(enabled) {}
    ~TerminalProgress() override { finish(); }
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    void loaded(std::uint64_t lineCount) override;
    void progress(std::uint64_t lineIndex) override;
    void stepProgress(Step step, std::uint64_t doneBytes, std::uint64_t totalBytes) override;
    // Erases the bar.
    void finish() noexcept;

    // The bar's text for a percentage on a terminal of `columns` columns: shorter than `columns`,
    // as wide as 40 marks or what room leaves, shedding its word (ASCII) and then its marks on
    // narrow terminals; empty when not even the percentage fits.
    [[nodiscard]] static std::string barText(int percent, int columns, std::string_view word = "Traitement");

private:
    void draw(int percent, std::string_view word);

    bool m_allowed;
    bool m_enabled = false;
    std::string_view m_word;
    std::size_t m_drawnWidth = 0;  // of the text on the terminal now
    std::uint64_t m_lineCount = 0;
    int m_percent = -1;
};

}  // namespace quintolane::cli
