// Writes the program's icon as PNG files, quintolane-SIZE.png, into the folder named on the
// command line, for the desktop's icon theme.

#include <cstdio>

#include <QImage>
#include <QString>

#include "app/AppIcon.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString path = folder + QStringLiteral("/quintolane-%1.png").arg(size);
        if (!drawAppIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(path));
            return 1;
        }
    }
    return 0;
}
