#pragma once

#include <QObject>

class QSoundEffect;

// The two sounds of the notices, played without waiting for them. Without an audio device, or
// without Qt Multimedia at build time, they are silent.
class NoticeSounds : public QObject {
    Q_OBJECT

public:
    explicit NoticeSounds(QObject* parent = nullptr);

    void playStopped();
    void playSaved();

private:
    QSoundEffect* m_stopped = nullptr;
    QSoundEffect* m_saved = nullptr;
};
