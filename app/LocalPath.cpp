#include "app/LocalPath.h"

#include <system_error>

#include <QDir>
#include <QUrl>

QByteArray absoluteLocalPath(const QByteArray& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(filesystemPath(path), error);
    return error ? path : localPathOf(absolute.lexically_normal());
}

QByteArray parentOfLocalPath(const QByteArray& path) {
    return localPathOf(filesystemPath(path).parent_path());
}

QString shownLocalPath(const QByteArray& path) {
    return QDir::toNativeSeparators(nameOfLocalPath(path));
}

std::optional<QByteArray> localPathOfUrl(const QUrl& url) {
    if (!url.isLocalFile()) {
        return std::nullopt;
    }
    // A name on another machine ("file://serveur/...") is no local file of this one.
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
#ifdef Q_OS_WIN
    // Names there are UTF-16, which a QString holds whole.
    const QByteArray bytes = localPathOfName(url.toLocalFile());
#else
    // Encoded, the bytes that are not valid UTF-8 are still there, as %XX.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
#endif
    if (bytes.isEmpty()) {
        return std::nullopt;
    }
    return bytes;
}
