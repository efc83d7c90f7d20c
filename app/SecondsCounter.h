#pragma once

#include <functional>

#include <QElapsedTimer>
#include <QObject>

class QLabel;
class QTimer;

// The seconds counter of a run: a label that shows the whole seconds since the run started, set
// once per second by a timer that is aligned on the clock each time it fires.
class SecondsCounter : public QObject {
    Q_OBJECT

public:
    // The milliseconds since start(); tests give a clock of their own.
    using Clock = std::function<qint64()>;

    // Counts in `display`; the timer is a child of this counter, named "TimerSec".
    SecondsCounter(QLabel* display, QObject* parent, Clock clock = {});

    // Empties the counter and starts counting.
    void start();
    // Stops counting and empties the counter.
    void stop();

public Q_SLOTS:
    // Shows the seconds elapsed, to the nearest, since a tick comes close to a whole second but
    // not always on it; the next tick is set for the next whole second.
    void tick();

private:
    [[nodiscard]] qint64 elapsedMilliseconds() const;

    QLabel* m_display;
    QTimer* m_timer;
    Clock m_clock;
    QElapsedTimer m_sinceStart;
};
