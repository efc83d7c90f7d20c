#include <QFile>

#include "app/LocalPath.h"

// The bytes of a name are the file system's own.

std::filesystem::path filesystemPath(const QByteArray& path) {
    return {path.toStdString()};
}

QByteArray localPathOf(const std::filesystem::path& path) {
    return QByteArray::fromStdString(path.string());
}

QByteArray localPathOfName(const QString& name) {
    return QFile::encodeName(name);
}

QString nameOfLocalPath(const QByteArray& path) {
    return QFile::decodeName(path);
}
