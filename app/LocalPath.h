#pragma once

#include <filesystem>
#include <optional>

#include <QByteArray>
#include <QString>

class QUrl;

// Paths of local files as the system spells them. On Linux a name is a string of bytes that need
// not be valid UTF-8, which a QString cannot hold; so the names the command line, a drop or a
// second start of the program give travel as these bytes, and are decoded only to be shown. On
// Windows a name is UTF-16, and the bytes are its UTF-8, never the ANSI code page's, which cannot
// write most names.

// `path` from the process's current folder when it is relative; unchanged otherwise.
[[nodiscard]] QByteArray absoluteLocalPath(const QByteArray& path);

// The folder that holds `path`.
[[nodiscard]] QByteArray parentOfLocalPath(const QByteArray& path);

// `path` for the eye: decoded as the system decodes names, with the system's separators.
[[nodiscard]] QString shownLocalPath(const QByteArray& path);

[[nodiscard]] std::filesystem::path filesystemPath(const QByteArray& path);
[[nodiscard]] QByteArray localPathOf(const std::filesystem::path& path);

// A name that Qt gives (a file dialog's, a folder's) as the system spells it, and back.
[[nodiscard]] QByteArray localPathOfName(const QString& name);
[[nodiscard]] QString nameOfLocalPath(const QByteArray& path);

// The bytes of the local file a URL names ("file:///home/a/caf%E9.ged"), percent-decoded as they
// are, whatever their encoding; nothing for a URL of anything else.
[[nodiscard]] std::optional<QByteArray> localPathOfUrl(const QUrl& url);
