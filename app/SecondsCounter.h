#pragma once

#include <QObject>

class QLabel;
class QTimer;

// The seconds counter of a run: a label that a one-second timer counts up. The first tick after a
// start shows "2"; during a run ticks are handled only when the run serves events, so the counter
// counts handled ticks rather than seconds.
class SecondsCounter : public QObject {
    Q_OBJECT

public:
    // Counts in `display`; the timer is a child of this counter, named "TimerSec".
    SecondsCounter(QLabel* display, QObject* parent);

    // Empties the counter and switches the timer on.
    void start();
    // Switches the timer off and empties the counter.
    void stop();

public Q_SLOTS:
    // One tick: the text read as a whole number (anything else counts as 1) goes up by one; a
    // value below 1 switches the timer off instead.
    void tick();

private:
    QLabel* m_display;
    QTimer* m_timer;
};
