#pragma once

#include <memory>

#include <QObject>

// The two sounds of the notices, played without waiting for them. On Linux they come from the
// desktop's sound theme through libcanberra, "dialog-warning" for a stopped run and
// "dialog-information" for a saved one, and from the program's own sounds where the theme has
// none. Where no sound server or sound card could play them they stay silent, saying nothing on
// the terminal; so they do on a system without libcanberra. On Windows they are the system's
// exclamation and information sounds, as the user set them.
class NoticeSounds : public QObject {
    Q_OBJECT

public:
    explicit NoticeSounds(QObject* parent = nullptr);
    ~NoticeSounds() override;
    NoticeSounds(const NoticeSounds&) = delete;
    NoticeSounds& operator=(const NoticeSounds&) = delete;

    void playStopped();
    void playSaved();

    // Whether sounds can be heard here at all; false, nothing is tried.
    [[nodiscard]] bool canPlay() const;

private:
    struct Player;
    std::unique_ptr<Player> m_player;
};
