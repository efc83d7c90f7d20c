// Quintolane: swaps given names and surnames in a GEDCOM file, in a window.

#include <QApplication>

#include "ApplicationSetup.h"
#include "InterruptCleanup.h"
#include "TForm1.h"

int main(int argc, char** argv) {
    quintolane::removeTemporaryFilesOnInterrupt();
    QApplication application(argc, argv);
    configureApplication(application);
    TForm1 form;
    form.show();
    return QApplication::exec();
}
