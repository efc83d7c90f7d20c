#include "app/NoticeSounds.h"

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

// The system's own sounds, as the user set them in the sound settings: "Astérisque"
// (SystemAsterisk) for a saved result, "Exclamation" (SystemExclamation) for a stopped run.
// PlaySoundW returns at once and plays on; a sound the user set to none, or no sound device, is
// silence, never the default beep.
struct NoticeSounds::Player {
    bool device = ::waveOutGetNumDevs() > 0;

    void play(const wchar_t* alias) const {
        if (device) {
            (void)::PlaySoundW(alias, nullptr, SND_ALIAS | SND_ASYNC | SND_NODEFAULT);
        }
    }
};

NoticeSounds::NoticeSounds(QObject* parent) : QObject(parent), m_player(std::make_unique<Player>()) {
    setObjectName(QStringLiteral("NoticeSounds"));
}

NoticeSounds::~NoticeSounds() = default;

bool NoticeSounds::canPlay() const {
    return m_player->device;
}

void NoticeSounds::playStopped() {
    m_player->play(L"SystemExclamation");
}

void NoticeSounds::playSaved() {
    m_player->play(L"SystemAsterisk");
}
