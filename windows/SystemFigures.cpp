/*
 * Turns the text of Linux's /proc files into figures without opening any file itself. The field
 * lookup passes its optional result straight to the number reader, so a missing key and an
 * unreadable number both arrive as nullopt, and the calling function decides what that means. The
 * mount point search splits a line at blanks first and undoes the octal escapes afterwards,
 * because an escaped blank belongs to its path. The views point into the caller's text, which has
 * to outlive them.
 */
#include "windows/SystemFigures.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <QFile>
#include <QtGlobal>

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The value after "key:" on the first line that starts with that key, trimmed.
std::optional<std::string_view> fieldValue(std::string_view text, std::string_view key) {
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const auto line = text.substr(start, end - start);
        const auto colon = line.find(':');
        // The whole trimmed key is compared, so "model name" does not pass for "model", and tabs
        // before the colon do no harm.
        if (colon != std::string_view::npos && trimmed(line.substr(0, colon)) == key) {
            return trimmed(line.substr(colon + 1));
        }
        start = end + 1;
    }
    return std::nullopt;
}

// The leading decimal number of a field value ("16318876 kB" gives 16318876).
std::optional<std::uint64_t> leadingNumber(std::optional<std::string_view> value) {
    if (!value || value->empty()) {
        return std::nullopt;
    }
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), number);
    // Reading stops at the first character that is not a digit, which drops the unit. A text that
    // starts with anything else, or a number too large for 64 bits, gives nullopt.
    if (error != std::errc{} || end == value->data()) {
        return std::nullopt;
    }
    return number;
}

// The fields of a line, split at blanks.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t blank = line.find(' ', start);
        const std::size_t end = blank == std::string_view::npos ? line.size() : blank;
        // Leading or repeated blanks produce empty pieces, which would shift the field positions
        // if they were kept.
        if (end > start) {
            fields.push_back(line.substr(start, end - start));
        }
        start = end + 1;
    }
    return fields;
}

// A path as mountinfo writes it, with blanks, tabs, line breaks and backslashes as octal escapes.
std::string unescaped(std::string_view field) {
    const auto octal = [field](std::size_t at) { return at < field.size() && field[at] >= '0' && field[at] <= '7'; };
    std::string text;
    for (std::size_t k = 0; k < field.size(); ++k) {
        // A backslash without three octal digits after it is kept as it stands. "\040" gives 0 *
        // 64 + 4 * 8 + 0 = 32, a blank; the loop's own step then passes the fourth character.
        if (field[k] == '\\' && octal(k + 1) && octal(k + 2) && octal(k + 3)) {
            text += static_cast<char>((field[k + 1] - '0') * 64 + (field[k + 2] - '0') * 8 + (field[k + 3] - '0'));
            k += 3;
        } else {
            text += field[k];
        }
    }
    return text;
}

// Whether `path` is `folder` or lies inside it.
bool liesIn(std::string_view path, std::string_view folder) {
    // The root needs its own case: the test below would look for a slash at index 1 of "/home" and
    // find the "h".
    if (folder == "/") {
        return !path.empty() && path.front() == '/';
    }
    // The prefix must end at a slash or at the end of the path, otherwise "/home2" would count as
    // lying in "/home".
    return path.substr(0, folder.size()) == folder && (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

MemoryFigures memoryFromMeminfo(std::string_view meminfo) {
    const auto totalKb = leadingNumber(fieldValue(meminfo, "MemTotal"));
    if (!totalKb || *totalKb == 0) {
        return {};
    }
    // Kernels before 3.14 have no MemAvailable; free memory is the nearest figure there.
    auto availableKb = leadingNumber(fieldValue(meminfo, "MemAvailable"));
    if (!availableKb) {
        availableKb = leadingNumber(fieldValue(meminfo, "MemFree"));
    }
    // The cap keeps the unsigned subtraction below from wrapping round. With neither figure
    // present all memory counts as available, so the load is 0. A total of 16000 with 4000
    // available gives 0.75, thus 75 percent.
    const std::uint64_t available = availableKb ? std::min(*availableKb, *totalKb) : *totalKb;
    const double used = static_cast<double>(*totalKb - available) / static_cast<double>(*totalKb);
    return {*totalKb * 1024U, static_cast<int>(std::lround(used * 100.0))};
}

QString revisionFromCpuinfo(std::string_view cpuinfo) {
    const auto model = leadingNumber(fieldValue(cpuinfo, "model"));
    const auto stepping = leadingNumber(fieldValue(cpuinfo, "stepping"));
    if (!model || !stepping) {
        return {};
    }
    // Masking to the low byte keeps the text at four digits: model 158 and stepping 10 give
    // "9e0a".
    return QStringLiteral("%1%2")
        .arg(static_cast<unsigned int>(*model & 0xFFU), 2, 16, QLatin1Char('0'))
        .arg(static_cast<unsigned int>(*stepping & 0xFFU), 2, 16, QLatin1Char('0'));
}

QString mountPointFromMountinfo(std::string_view mountinfo, std::string_view path) {
    std::string best = "/";
    std::size_t start = 0;
    while (start < mountinfo.size()) {
        std::size_t end = mountinfo.find('\n', start);
        if (end == std::string_view::npos) {
            end = mountinfo.size();
        }
        // ID, parent ID, device, root, then the mount point; of two mounts on one point, the later lies
        // on top.
        const std::vector<std::string_view> fields = fieldsOf(mountinfo.substr(start, end - start));
        if (fields.size() > 4) {
            const std::string mountPoint = unescaped(fields[4]);
            // Only mount points that contain the path compete, so a longer one is a deeper one.
            // Accepting equal length lets the later of two mounts on one point win.
            if (mountPoint.size() >= best.size() && liesIn(path, mountPoint)) {
                best = mountPoint;
            }
        }
        start = end + 1;
    }
    return QFile::decodeName(QByteArray::fromStdString(best));
}

QString environmentOr(const char* name, const std::function<QString()>& fallback) {
    if (qEnvironmentVariableIsSet(name)) {
        return qEnvironmentVariable(name);
    }
    // An empty fallback gives an empty text here, where calling it would throw.
    return fallback ? fallback() : QString();
}
