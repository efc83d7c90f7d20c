#include "app/LocalPath.h"

// The bytes of a name are its UTF-8: the system's UTF-16 names, which std::filesystem and Qt hold
// whole, go through them without loss.

std::filesystem::path filesystemPath(const QByteArray& path) {
    return {QString::fromUtf8(path).toStdWString()};
}

QByteArray localPathOf(const std::filesystem::path& path) {
    return QString::fromStdWString(path.native()).toUtf8();
}

QByteArray localPathOfName(const QString& name) {
    return name.toUtf8();
}

QString nameOfLocalPath(const QByteArray& path) {
    return QString::fromUtf8(path);
}
