// Writes a picture of every control in its main modes to the PNG file named on the command line.
#include <cstdio>

#include <QApplication>
#include <QImage>
#include <QStyleFactory>

#include "components/gallery/GalleryPage.h"

int main(int argc, char* argv[]) {
    // Nothing is shown on screen, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: components_gallery OUTPUT.png\n");
        return 2;
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    GalleryPage page;
    page.ensurePolished();
    QImage picture(page.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    page.render(&picture);
    if (!picture.save(arguments.at(1), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    return 0;
}
