// Developer-only: opens one information window on its own, to look at it.
//   quintolane_windows_preview about|credits|licence
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QDialog>
#include <QString>

#include "windows/AboutDialog.h"
#include "windows/SystemFigures.h"
#include "windows/TextInfoDialog.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString which = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("about");
    // The windows are made without an owner, so this pointer deletes them. Being declared after
    // the application it is destroyed first, as widgets need a living application.
    std::unique_ptr<QDialog> window;
    if (which == QLatin1String("about")) {
        window = std::make_unique<AboutDialog>(nullptr, readSystemFigures());
    } else if (which == QLatin1String("credits")) {
        window.reset(makeCreditsWindow(nullptr));
    } else if (which == QLatin1String("licence")) {
        window.reset(makeLicenceWindow(nullptr));
    } else {
        std::fprintf(stderr, "usage: quintolane_windows_preview about|credits|licence\n");
        // Leaving here means that the window is set from this point on.
        return 2;
    }
    // Accepting and rejecting both emit finished, which ends the event loop below.
    QObject::connect(window.get(), &QDialog::finished, &app, &QApplication::quit);
    window->show();
    return QApplication::exec();
}
