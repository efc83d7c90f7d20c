/*
 * Runs the survey at most once, on its own thread or the caller's, keeping its result or exception
 * for wait().
 */
#include "core/SurveyAhead.h"

#include <system_error>

namespace quintolane {

void SurveyAhead::start() {
    if (m_started) {
        return;
    }
    m_started = true;
    try {
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        run();
    }
}

SurveyAhead::~SurveyAhead() {
    m_cancelled.store(true);
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

std::optional<TextSurvey> SurveyAhead::wait() {
    if (!m_started) {
        m_started = true;
        run();
    }
    // The join makes run()'s writes to m_survey and m_error visible here; repeated calls skip it.
    if (m_thread.joinable()) {
        m_thread.join();
    }
    if (m_error) {
        std::rethrow_exception(m_error);
    }
    return m_survey;
}

void SurveyAhead::run() noexcept {
    try {
        m_survey = m_work(m_cancelled);
    } catch (...) {
        m_error = std::current_exception();
    }
    // Stored last, so whoever sees finished() true also sees m_survey complete.
    m_finished.store(true, std::memory_order_release);
}

}  // namespace quintolane
