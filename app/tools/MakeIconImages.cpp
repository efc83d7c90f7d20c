// Writes the program's icon into the folder named on the command line: as PNG files,
// quintolane-SIZE.png, for the desktop's icon theme, and as quintolane.ico, every size in one
// file, for the Windows program's resources.

#include <cstdint>
#include <cstdio>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include "app/AppIcon.h"

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

void appendLittleEndian(QByteArray& bytes, std::uint32_t value, int width) {
    for (int k = 0; k < width; ++k) {
        bytes.append(static_cast<char>((value >> (8 * k)) & 0xFFU));
    }
}

// An icon file whose images are PNG streams, as Windows reads them since Vista: a header, one
// sixteen-byte entry per image (a size of 256 is written 0), then the images.
QByteArray iconFile(const std::vector<QByteArray>& pngs, const std::vector<int>& sizes) {
    QByteArray file;
    appendLittleEndian(file, 0, 2);  // reserved
    appendLittleEndian(file, 1, 2);  // an icon, not a cursor
    appendLittleEndian(file, static_cast<std::uint32_t>(pngs.size()), 2);
    auto offset = static_cast<std::uint32_t>(6 + 16 * pngs.size());
    for (std::size_t k = 0; k < pngs.size(); ++k) {
        const auto side = static_cast<std::uint32_t>(sizes[k] >= 256 ? 0 : sizes[k]);
        appendLittleEndian(file, side, 1);  // width
        appendLittleEndian(file, side, 1);  // height
        appendLittleEndian(file, 0, 1);     // no palette
        appendLittleEndian(file, 0, 1);     // reserved
        appendLittleEndian(file, 1, 2);     // colour planes
        appendLittleEndian(file, 32, 2);    // bits per pixel
        appendLittleEndian(file, static_cast<std::uint32_t>(pngs[k].size()), 4);
        appendLittleEndian(file, offset, 4);
        offset += static_cast<std::uint32_t>(pngs[k].size());
    }
    for (const QByteArray& png : pngs) {
        file += png;
    }
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    std::vector<QByteArray> pngs;
    std::vector<int> sizes;
    for (int size : kSizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        const QString path = folder + QStringLiteral("/quintolane-%1.png").arg(size);
        QFile file(path);
        if (!drawAppIcon(size).save(&buffer, "PNG") || !file.open(QIODevice::WriteOnly) ||
            file.write(png) != png.size() || !file.flush()) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(path));
            return 1;
        }
        pngs.push_back(png);
        sizes.push_back(size);
    }
    const QString icoPath = folder + QStringLiteral("/quintolane.ico");
    QFile ico(icoPath);
    const QByteArray icoBytes = iconFile(pngs, sizes);
    if (!ico.open(QIODevice::WriteOnly) || ico.write(icoBytes) != icoBytes.size() || !ico.flush()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(icoPath));
        return 1;
    }
    return 0;
}
