// Quintolane: swaps given names and surnames in a GEDCOM file, in a window.

#include <cstdio>

#include <QApplication>
#include <QStringList>

#include "app/ApplicationSetup.h"
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "config/QuintolaneVersion.h"
#include "core/InterruptCleanup.h"

namespace {

QStringList argumentsAfterTheProgram(const QStringList& all) {
    return all.mid(1);
}

}  // namespace

int main(int argc, char** argv) {
    // --help and --version answer before any window exists, so they need no display.
    QStringList raw;
    for (int k = 0; k < argc; ++k) {
        raw << QString::fromLocal8Bit(argv[k]);
    }
    const CommandLine asked = readCommandLine(argumentsAfterTheProgram(raw));
    if (asked.help) {
        std::fputs(usageText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (asked.version) {
        std::printf("quintolane %s\n", QUINTOLANE_VERSION);
        return 0;
    }

    quintolane::removeTemporaryFilesOnInterrupt();
    QApplication application(argc, argv);
    // Qt has taken its own options (-style, -platform...) out of the arguments by now.
    const CommandLine line = readCommandLine(argumentsAfterTheProgram(QApplication::arguments()));
    if (!line.unknownOption.isEmpty()) {
        std::fprintf(stderr, "quintolane : option inconnue : %s\nEssayez « quintolane --help ».\n",
                     line.unknownOption.toLocal8Bit().constData());
        return 2;
    }
    for (const QString& file : line.ignored) {
        std::fprintf(stderr, "quintolane : un seul fichier à la fois ; « %s » est ignoré.\n",
                     file.toLocal8Bit().constData());
    }

    configureApplication(application);
    MainWindow window;
    window.show();
    if (!line.file.isEmpty()) {
        window.openSourceOnceShown(line.file);
    }
    return QApplication::exec();
}
