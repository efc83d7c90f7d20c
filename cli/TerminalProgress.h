#pragma once

#include <cstdint>
#include <cstdio>

#include "core/RunObserver.h"

namespace quintolane::cli {

// A progress bar on standard error, redrawn only when the percentage changes.
class TerminalProgress final : public RunObserver {
public:
    // Files of fewer lines are done before a bar would be worth reading.
    static constexpr std::uint64_t kWorthShowingFrom = 200000;

    explicit TerminalProgress(bool enabled) noexcept : m_enabled(enabled) {}
    ~TerminalProgress() override { finish(); }
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    void loaded(std::uint64_t lineCount) override;
    void progress(std::uint64_t lineIndex) override;
    // Clears the bar's line.
    void finish() noexcept;

private:
    bool m_enabled;
    bool m_shown = false;
    std::uint64_t m_lineCount = 0;
    int m_percent = -1;
};

}  // namespace quintolane::cli
