// Developer-only: opens one information window on its own, to look at it.
//   quintolane_windows_preview about|credits|licence
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QDialog>
#include <QString>

#include "windows/AboutDialog.h"
#include "windows/CreditsDialog.h"
#include "windows/LicenceDialog.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString which = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("about");
    std::unique_ptr<QDialog> window;
    if (which == QLatin1String("about")) {
        window = std::make_unique<AboutDialog>(nullptr);
    } else if (which == QLatin1String("credits")) {
        window = std::make_unique<CreditsDialog>(nullptr);
    } else if (which == QLatin1String("licence")) {
        window = std::make_unique<LicenceDialog>(nullptr);
    } else {
        std::fprintf(stderr, "usage: quintolane_windows_preview about|credits|licence\n");
        return 2;
    }
    QObject::connect(window.get(), &QDialog::finished, &app, &QApplication::quit);
    window->show();
    return QApplication::exec();
}
