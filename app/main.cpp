// Quintolane: swaps given names and surnames in a GEDCOM file, in a window.

#include <QApplication>

#include "app/ApplicationSetup.h"
#include "app/MainWindow.h"
#include "core/InterruptCleanup.h"

int main(int argc, char** argv) {
    quintolane::removeTemporaryFilesOnInterrupt();
    QApplication application(argc, argv);
    configureApplication(application);
    MainWindow window;
    window.show();
    return QApplication::exec();
}
