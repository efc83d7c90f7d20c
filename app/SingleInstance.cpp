#include "app/SingleInstance.h"

#include <utility>

#include <QDataStream>
#include <QDir>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// What a request starts with, so that anything else that reaches the socket is turned away.
constexpr quint32 kRequestMark = 0x51544C4E;
constexpr char kTaken = 'Y';
// A request is a list of file names; nothing a user hands over comes near this.
constexpr qint64 kLargestRequest = 16 * 1024 * 1024;

// The waits of a start that hands its files over. The first program answers from its event loop,
// which a run never holds up, so these are only reached when it hangs.
constexpr int kConnectMilliseconds = 2000;
constexpr int kAnswerMilliseconds = 10000;
constexpr int kLockMilliseconds = 10000;

QString namePart(QString text) {
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    text.replace(unsafe, QStringLiteral("_"));
    return text.isEmpty() ? QStringLiteral("_") : text;
}

// The display the windows show on: X11's $DISPLAY, Wayland's socket, or the platform's name.
QString displayName() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        return QStringLiteral("x11") + qEnvironmentVariable("DISPLAY");
    }
    if (platform.startsWith(QLatin1String("wayland"))) {
        const QString socket = qEnvironmentVariable("WAYLAND_DISPLAY");
        return socket.isEmpty() ? QStringLiteral("wayland-0") : socket;
    }
    return platform;
}

QString lockPathFor(const QString& serverName) {
    return serverName.contains(u'/') ? serverName + QStringLiteral(".lock")
                                     : QDir(QDir::tempPath()).filePath(serverName + QStringLiteral(".lock"));
}

}  // namespace

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), m_serverName(std::move(serverName)) {
    setObjectName(QStringLiteral("SingleInstance"));
}

QString SingleInstance::serverNameForThisSession() {
#ifdef Q_OS_UNIX
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) {
        return {};
    }
    return QDir(runtime).filePath(QStringLiteral("quintolane-%1-%2").arg(::getuid()).arg(namePart(displayName())));
#else
    return QStringLiteral("quintolane-%1-%2").arg(namePart(qEnvironmentVariable("USERNAME")), namePart(displayName()));
#endif
}

bool SingleInstance::isListening() const {
    return m_server != nullptr && m_server->isListening();
}

bool SingleInstance::handOverOrListen(const QList<QByteArray>& files) {
    if (m_serverName.isEmpty()) {
        return false;
    }
    // Held from the first try to the listening: a second start meanwhile waits, then finds this
    // one listening. A lock whose program is gone is taken over.
    QLockFile lock(lockPathFor(m_serverName));
    const bool locked = lock.tryLock(kLockMilliseconds);
    if (handOver(files)) {
        return true;
    }
    if (locked) {
        listen();
    }
    return false;
}

bool SingleInstance::handOver(const QList<QByteArray>& files) const {
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(kConnectMilliseconds)) {
        return false;
    }
    QByteArray request;
    QDataStream out(&request, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kRequestMark << files;
    socket.write(request);
    // The first program says it has the files once it has queued them.
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(kAnswerMilliseconds)) {
            return false;
        }
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == kTaken;
}

void SingleInstance::listen() {
    // Nobody answered on the name while the lock is held: what is there was left by a program
    // that ended without removing it.
    QLocalServer::removeServer(m_serverName);
    auto* server = new QLocalServer(this);
    server->setObjectName(QStringLiteral("instanceServer"));
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_serverName)) {
        delete server;
        return;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::takeConnections);
}

void SingleInstance::takeConnections() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        readRequest(socket);
    }
}

void SingleInstance::readRequest(QLocalSocket* socket) {
    if (socket->bytesAvailable() > kLargestRequest) {
        socket->abort();
        return;
    }
    QDataStream in(socket);
    in.setVersion(QDataStream::Qt_6_0);
    in.startTransaction();
    quint32 mark = 0;
    in >> mark;
    if (in.status() == QDataStream::Ok && mark != kRequestMark) {
        in.abortTransaction();
        socket->abort();
        return;
    }
    QList<QByteArray> files;
    in >> files;
    if (!in.commitTransaction()) {
        return;  // the rest is still on its way
    }
    Q_EMIT filesHandedOver(files);
    socket->putChar(kTaken);
    socket->disconnectFromServer();
}
