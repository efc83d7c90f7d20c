#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/RunObserver.h"
#include "core/SurveyAhead.h"

namespace quintolane {

// The observer of a pass that starts before the survey of its source is over, which it starts
// at the pass's first checkpoint, when the pass's threads are running. The observer it passes on
// to is told the line count before any progress, as ever: the checkpoints that come before the
// count is known are not passed on, and the first one after it is preceded by loaded(); when the
// count comes only once the pass is over, the last of them is passed on then. Asking to stop is
// passed on at every checkpoint. When the survey finds that the pass is in vain (the text ends at
// a NUL before the end of the file, or the file was cut short), the pass is asked to stop at its
// next chance, and nothing more is passed on.
class ProgressAfterCount final : public RunObserver {
public:
    ProgressAfterCount(RunObserver& observer, SurveyAhead& survey) noexcept : m_observer(observer), m_survey(survey) {}

    // The count the pass is given is not known yet: the survey's is told instead.
    void loaded(std::uint64_t lineCount) override { (void)lineCount; }

    void progress(std::uint64_t lineIndex) override {
        m_survey.start();
        if (!m_countTold) {
            m_lastHeld = lineIndex;
            if (!m_survey.finished() || passInVain()) {
                return;
            }
            tellCount();
        }
        m_observer.progress(lineIndex);
    }

    [[nodiscard]] bool stopRequested(std::uint64_t lineIndex) override {
        m_survey.start();
        if (m_observer.stopRequested(lineIndex)) {
            m_stopAsked = true;
            return true;
        }
        return m_survey.finished() && passInVain();
    }

    void stepProgress(Step step, std::uint64_t doneBytes, std::uint64_t totalBytes) override {
        m_observer.stepProgress(step, doneBytes, totalBytes);
    }

    // Once the pass is over, and the run ends with it (it is not made again), when no checkpoint
    // came after the survey: the count, and the last checkpoint held back, which the observer is
    // owed before the run ends.
    void tellCountIfNotYet() {
        if (!m_countTold && m_survey.finished() && m_survey.survey()) {
            tellCount();
            if (m_lastHeld && m_survey.survey()->lineCount > 0) {
                const std::uint64_t lineCount = m_survey.survey()->lineCount;
                m_observer.progress(std::min(*m_lastHeld, lineCount - 1));
            }
        }
    }

    // True when the observer asked to stop (rather than the survey).
    [[nodiscard]] bool stopAsked() const noexcept { return m_stopAsked; }

private:
    [[nodiscard]] bool passInVain() const noexcept { return !m_survey.survey() || m_survey.survey()->endedAtNul; }
    void tellCount() {
        m_countTold = true;
        m_observer.loaded(m_survey.survey()->lineCount);
    }

    RunObserver& m_observer;
    SurveyAhead& m_survey;
    bool m_countTold = false;
    std::optional<std::uint64_t> m_lastHeld;  // the last checkpoint not passed on
    bool m_stopAsked = false;
};

}  // namespace quintolane
