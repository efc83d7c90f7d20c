#pragma once

#include <cstdint>

namespace quintolane {

// What a run tells the program that drives it, and when it asks it back. Lines are numbered from
// 0; a checkpoint follows the line it names, which has been processed.
class RunObserver {
public:
    static constexpr std::uint64_t kProgressInterval = 2500;
    static constexpr std::uint64_t kEventInterval = 20000;

    RunObserver() = default;
    virtual ~RunObserver() = default;
    RunObserver(const RunObserver&) = delete;
    RunObserver& operator=(const RunObserver&) = delete;

    // The file is loaded and holds `lineCount` lines (at least one); no line is processed yet.
    virtual void loaded(std::uint64_t lineCount) { (void)lineCount; }

    // After every line whose index is a multiple of 2500: time to show the progress.
    virtual void progress(std::uint64_t lineIndex) { (void)lineIndex; }

    // After every line whose index is a multiple of 20000, line 0 included, right after progress():
    // serve pending events, then say whether the user asked to stop. Also right after every
    // stepProgress(), with the index 0.
    [[nodiscard]] virtual bool stopRequested(std::uint64_t lineIndex) {
        (void)lineIndex;
        return false;
    }

    // A run over an archive has a step before the pass over the lines and one after it, counted in
    // bytes: gedcom.ged is taken out of the archive, and the archive is written with the new one.
    enum class Step : std::uint8_t { Unpacking, Packing };
    static constexpr std::uint64_t kStepInterval = std::uint64_t{1} << 20;

    // After every kStepInterval bytes or so of a step, and at its end: `doneBytes` of about
    // `totalBytes` (a forged size may make the first step end sooner).
    virtual void stepProgress(Step step, std::uint64_t doneBytes, std::uint64_t totalBytes) {
        (void)step;
        (void)doneBytes;
        (void)totalBytes;
    }
};

}  // namespace quintolane
