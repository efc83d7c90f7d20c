#include "app/SecondsCounter.h"

#include <QLabel>
#include <QTimer>

SecondsCounter::SecondsCounter(QLabel* display, QObject* parent)
    : QObject(parent), m_display(display), m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("SecondsCounter"));
    m_timer->setObjectName(QStringLiteral("TimerSec"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &SecondsCounter::tick);
}

void SecondsCounter::start() {
    m_display->clear();
    m_timer->start();
}

void SecondsCounter::stop() {
    m_timer->stop();
    m_display->clear();
}

void SecondsCounter::tick() {
    bool valid = false;
    qint64 seconds = m_display->text().toLongLong(&valid);
    if (!valid) {
        seconds = 1;
    }
    if (seconds < 1) {
        m_timer->stop();
        return;
    }
    m_display->setText(QString::number(seconds + 1));
}
