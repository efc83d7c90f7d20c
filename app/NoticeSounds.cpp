#include "app/NoticeSounds.h"

#include <QUrl>

#ifdef QUINTOLANE_HAVE_MULTIMEDIA
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#endif

namespace {

#ifdef QUINTOLANE_HAVE_MULTIMEDIA
QSoundEffect* makeEffect(QObject* parent, const QString& resource) {
    auto* effect = new QSoundEffect(parent);
    effect->setObjectName(resource);
    effect->setSource(QUrl(QStringLiteral("qrc:/sounds/") + resource));
    effect->setVolume(0.8F);
    return effect;
}

void play(QSoundEffect* effect) {
    // A sound that failed to load is simply not heard; play() itself returns at once.
    if (effect != nullptr && effect->status() != QSoundEffect::Error) {
        effect->play();
    }
}
#endif

}  // namespace

NoticeSounds::NoticeSounds(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("NoticeSounds"));
#ifdef QUINTOLANE_HAVE_MULTIMEDIA
    // Loading starts now, so that the first notice does not wait for it.
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        m_stopped = makeEffect(this, QStringLiteral("stopped.wav"));
        m_saved = makeEffect(this, QStringLiteral("saved.wav"));
    }
#endif
}

void NoticeSounds::playStopped() {
#ifdef QUINTOLANE_HAVE_MULTIMEDIA
    play(m_stopped);
#endif
}

void NoticeSounds::playSaved() {
#ifdef QUINTOLANE_HAVE_MULTIMEDIA
    play(m_saved);
#endif
}
