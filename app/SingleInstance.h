#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One window per user and display. The first start of the program listens on a local socket; a
// later start hands its files to it (their names as the system spells them, see LocalPath.h) and
// ends, and the first one queues them. A socket left behind by a program that crashed is cleared,
// and a lock file keeps two starts at the same moment from both becoming the first.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `serverName`: the socket's path, or a plain name (see QLocalServer); empty: every start opens
    // a window of its own.
    explicit SingleInstance(QString serverName, QObject* parent = nullptr);

    // The socket for this user and display, in the user's runtime folder ($XDG_RUNTIME_DIR, which
    // only the user can enter); empty when there is none. Needs the application object.
    [[nodiscard]] static QString serverNameForThisSession();

    // Hands `files` (maybe none: the start only asks for the window) to the program that listens
    // already and returns true once it has taken them; otherwise listens itself and returns false.
    [[nodiscard]] bool handOverOrListen(const QList<QByteArray>& files);

    [[nodiscard]] bool isListening() const;

Q_SIGNALS:
    // A later start handed these files over, in the order it was given them.
    void filesHandedOver(const QList<QByteArray>& files);

private:
    [[nodiscard]] bool handOver(const QList<QByteArray>& files) const;
    void listen();
    void takeConnections();
    void readRequest(QLocalSocket* socket);

    QString m_serverName;
    QLocalServer* m_server = nullptr;
};
