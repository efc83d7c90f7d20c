#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "core/RunObserver.h"

class QLabel;
class QProgressBar;

// What the window shows of a run: the bar's range and position with the caption laid over it,
// and the pending events served at the checkpoints, after which the stop flag is read.
class WindowRunObserver : public quintolane::RunObserver {
public:
    WindowRunObserver(QProgressBar& bar, QLabel& caption, std::string thousandsSeparator, const std::uint8_t& stopFlag);

    // How long a screen shows one picture: positions that come sooner after the last drawn one
    // are not drawn. Tests that follow the bar position by position set it to zero.
    static void setFrameInterval(std::chrono::milliseconds interval) noexcept { s_frameInterval = interval; }

    void loaded(std::uint64_t lineCount) override;
    void progress(std::uint64_t lineIndex) override;
    [[nodiscard]] bool stopRequested(std::uint64_t lineIndex) override;

private:
    QProgressBar& m_bar;
    QLabel& m_caption;
    std::string m_thousandsSeparator;
    const std::uint8_t& m_stopFlag;
    std::uint64_t m_lastCheckpoint = 0;
    bool m_drawnOnce = false;
    std::chrono::steady_clock::time_point m_lastDrawn{};
    inline static std::chrono::milliseconds s_frameInterval{16};
};
