/*
 * Writes a run's elapsed seconds into a label, with each tick measuring the time afresh and arming
 * the next.
 */
#include "app/SecondsCounter.h"

#include <utility>

#include <QLabel>
#include <QTimer>

namespace {

constexpr qint64 kSecond = 1000;

}  // namespace

SecondsCounter::SecondsCounter(QLabel* display, QObject* parent, Clock clock)
    : QObject(parent), m_display(display), m_timer(new QTimer(this)), m_clock(std::move(clock)) {
    setObjectName(QStringLiteral("SecondsCounter"));
    m_timer->setObjectName(QStringLiteral("TimerSec"));
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(kSecond);
    connect(m_timer, &QTimer::timeout, this, &SecondsCounter::tick);
}

qint64 SecondsCounter::elapsedMilliseconds() const {
    return m_clock ? m_clock() : m_sinceStart.elapsed();
}

void SecondsCounter::start() {
    m_display->clear();
    m_sinceStart.start();
    // Sets the full second again, since the last tick() of an earlier run left another interval in
    // the timer.
    m_timer->start(kSecond);
}

void SecondsCounter::stop() {
    m_timer->stop();
    m_display->clear();
}

void SecondsCounter::tick() {
    const qint64 elapsed = elapsedMilliseconds();
    // At 2996 ms this gives 3496 / 1000 = 3, where plain division would give 2.
    const qint64 seconds = (elapsed + kSecond / 2) / kSecond;
    m_display->setText(QString::number(seconds));
    // At 2996 ms the wait is 4000 - 2996 = 1004 ms, so lateness never adds up.
    m_timer->start(static_cast<int>((seconds + 1) * kSecond - elapsed));
}
