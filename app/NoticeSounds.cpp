#include "app/NoticeSounds.h"

#include <cstdint>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

#ifdef QUINTOLANE_HAVE_CANBERRA
#include <canberra.h>
#include <unistd.h>
#endif

#ifdef QUINTOLANE_HAVE_CANBERRA

namespace {

// The program's own sound of that name: installed with the program, or beside it in a build.
QByteArray ownSound(const QString& name) {
    QString path =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("quintolane/sounds/") + name);
    if (path.isEmpty()) {
        const QString besideTheProgram =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("sounds/") + name);
        if (QFileInfo(besideTheProgram).isFile()) {
            path = besideTheProgram;
        }
    }
    return path.isEmpty() ? QByteArray() : QFile::encodeName(path);
}

// A sound server that speaks PulseAudio's protocol (PulseAudio, or PipeWire's), or a sound card.
bool soundServerExists() {
    if (qEnvironmentVariableIsSet("PULSE_SERVER")) {
        return true;
    }
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) {
        runtime = QStringLiteral("/run/user/%1").arg(::getuid());
    }
    return QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("pulse/native")));
}

bool soundCardExists() {
    return !QDir(QStringLiteral("/dev/snd")).entryList({QStringLiteral("pcmC*D*p")}, QDir::System).isEmpty();
}

// A context on libcanberra's `driver` ("pulse"), or on the first of its drivers that opens; null
// when none does.
ca_context* openedContext(const char* driver) {
    ca_context* context = nullptr;
    if (ca_context_create(&context) != CA_SUCCESS) {
        return nullptr;
    }
    ca_context_change_props(context, CA_PROP_APPLICATION_NAME, "Quintolane", CA_PROP_APPLICATION_ID, "quintolane",
                            CA_PROP_APPLICATION_ICON_NAME, "quintolane", nullptr);
    if ((driver != nullptr && ca_context_set_driver(context, driver) != CA_SUCCESS) ||
        ca_context_open(context) != CA_SUCCESS) {
        ca_context_destroy(context);
        return nullptr;
    }
    return context;
}

}  // namespace

struct NoticeSounds::Player {
    ca_context* context = nullptr;
    QByteArray stoppedFile = ownSound(QStringLiteral("stopped.wav"));
    QByteArray savedFile = ownSound(QStringLiteral("saved.wav"));

    Player() {
        // The sound server where there is one; a card's ALSA device otherwise. With neither,
        // libcanberra's ALSA route would fill the terminal with ALSA's complaints, so nothing is
        // opened. Opened now, so that the first notice does not wait for the connection.
        if (soundServerExists()) {
            context = openedContext("pulse");
        }
        if (context == nullptr && soundCardExists()) {
            context = openedContext(nullptr);
        }
    }
    ~Player() {
        if (context != nullptr) {
            ca_context_destroy(context);
        }
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The theme's sound of that name; the program's own where the theme has none. Either returns
    // at once and plays on.
    void play(std::uint32_t id, const char* eventId, const char* description, const QByteArray& ownFile) const {
        if (context == nullptr) {
            return;
        }
        if (ca_context_play(context, id, CA_PROP_EVENT_ID, eventId, CA_PROP_EVENT_DESCRIPTION, description, nullptr) ==
                CA_SUCCESS ||
            ownFile.isEmpty()) {
            return;
        }
        (void)ca_context_play(context, id, CA_PROP_MEDIA_FILENAME, ownFile.constData(), CA_PROP_EVENT_DESCRIPTION,
                              description, nullptr);
    }
};

NoticeSounds::NoticeSounds(QObject* parent) : QObject(parent), m_player(std::make_unique<Player>()) {
    setObjectName(QStringLiteral("NoticeSounds"));
}

bool NoticeSounds::canPlay() const {
    return m_player->context != nullptr;
}

void NoticeSounds::playStopped() {
    m_player->play(1, "dialog-warning", "Traitement stoppé", m_player->stoppedFile);
}

void NoticeSounds::playSaved() {
    m_player->play(2, "dialog-information", "Sauvegarde réalisée", m_player->savedFile);
}

#else

struct NoticeSounds::Player {};

NoticeSounds::NoticeSounds(QObject* parent) : QObject(parent), m_player(std::make_unique<Player>()) {
    setObjectName(QStringLiteral("NoticeSounds"));
}

bool NoticeSounds::canPlay() const {
    return false;
}

void NoticeSounds::playStopped() {}

void NoticeSounds::playSaved() {}

#endif

NoticeSounds::~NoticeSounds() = default;
