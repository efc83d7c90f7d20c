#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

#include "core/TextSurvey.h"

namespace quintolane {

// A survey of the source made on a thread of its own while the pass goes on, so that the first
// part is processed and written without waiting for the whole file to be read in and counted.
// It starts once the pass has started its own threads (start()): reading in pages of the mapped
// source holds the process's memory map, whose changes (a thread's stack) would otherwise wait.
// The thread is this object's: it is always joined, at wait() or, when the pass is left early
// (an exception, a stop), in the destructor, which asks the survey to give up first.
class SurveyAhead {
public:
    // Surveys with `work`, which gives nothing when the source's pages vanished or once the flag
    // it is given is set.
    using Work = std::function<std::optional<TextSurvey>(const std::atomic<bool>& cancelled)>;

    explicit SurveyAhead(Work work) : m_work(std::move(work)) {}
    ~SurveyAhead();
    SurveyAhead(const SurveyAhead&) = delete;
    SurveyAhead& operator=(const SurveyAhead&) = delete;

    // Starts the survey on its thread, unless it has started already; when no thread can be
    // started, the survey is made here, before this returns. Only on the thread that made this.
    void start();

    // True once the survey is over; its outcome may then be read on any thread.
    [[nodiscard]] bool finished() const noexcept { return m_finished.load(std::memory_order_acquire); }
    // The survey, nothing when the source's pages vanished; only once finished().
    [[nodiscard]] const std::optional<TextSurvey>& survey() const noexcept { return m_survey; }

    // Waits for the survey to be over, starting it here if it has not started, and gives it;
    // rethrows what the survey threw.
    [[nodiscard]] std::optional<TextSurvey> wait();

private:
    void run() noexcept;

    Work m_work;
    std::optional<TextSurvey> m_survey;
    std::exception_ptr m_error;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_finished{false};
    bool m_started = false;
    std::thread m_thread;
};

}  // namespace quintolane
