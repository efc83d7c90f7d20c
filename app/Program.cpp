#include "app/Program.h"

#include <cstdio>

#include <QApplication>

#include "app/ApplicationSetup.h"
#include "app/CommandLine.h"
#include "app/LocalPath.h"
#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "config/QuintolaneVersion.h"
#include "core/InterruptCleanup.h"

int runWindowProgram(int& argc, char** argv, const RunSettings& settings,
                     const std::function<void(MainWindow&)>& opened) {
    // --help and --version answer before any window exists, so they need no display.
    const CommandLine asked = readCommandLine(argumentsAfterTheProgram(argc, argv));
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
    // Qt has taken its own options (-style, -platform...) out of argv by now; what is left are the
    // bytes the system gave, which a file name that is no valid UTF-8 needs.
    const CommandLine line = readCommandLine(argumentsLeftToTheProgram(argc, argv));
    if (!line.unknownOption.isEmpty()) {
        std::fprintf(stderr, "quintolane : option inconnue : %s\nEssayez « quintolane --help ».\n",
                     line.unknownOption.toLocal8Bit().constData());
        return 2;
    }
    configureApplication(application);

    // Names are made whole here, from this start's current folder, before they go anywhere.
    QList<QByteArray> files;
    for (const QByteArray& file : line.files) {
        files << absoluteLocalPath(file);
    }
    SingleInstance instance(SingleInstance::serverNameForThisSession());
    if (instance.handOverOrListen(files)) {
        return 0;
    }

    MainWindow window(settings);
    QObject::connect(&instance, &SingleInstance::filesHandedOver, &window, [&window](const QList<QByteArray>& more) {
        window.openLocalFiles(more);
        window.bringToFront();
    });
    window.show();
    window.openLocalFilesOnceShown(files);
    if (opened) {
        opened(window);
    }
    return QApplication::exec();
}
