#include "app/ApplicationSetup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPalette>
#include <QStyle>
#include <QToolTip>
#include <QTranslator>

#include "app/AppIcon.h"
#include "app/HintTimingStyle.h"
#include "app/MissingQtTexts.h"
#include "config/QuintolaneVersion.h"

bool configureApplication(QApplication& application) {
    // The title of the task-bar entry and of the error boxes.
    QApplication::setApplicationName(QStringLiteral("Quintolane"));
    QApplication::setApplicationVersion(QStringLiteral(QUINTOLANE_VERSION));
    QApplication::setOrganizationName(QString::fromUtf8(QUINTOLANE_PUBLISHER_NAME));
    QApplication::setWindowIcon(appIcon());
    QApplication::setDesktopFileName(QStringLiteral("quintolane"));

    // Hints show at once, on a very light cyan; each control says how long its own hint stays.
    if (qobject_cast<HintTimingStyle*>(QApplication::style()) == nullptr) {
        QApplication::setStyle(new HintTimingStyle(QApplication::style()->name()));
    }
    QPalette hints = QToolTip::palette();
    hints.setColor(QPalette::ToolTipBase, QColor(240, 255, 255));
    QToolTip::setPalette(hints);

    // The whole window speaks French, whatever the desktop's language, so the file dialog and
    // the standard buttons do too. Qt's translations, installed last, are asked first.
    QApplication::installTranslator(new MissingQtTexts(&application));
    // They are in the translations folder beside the program where the program brings its own Qt
    // (Windows), in Qt's own folder otherwise.
    auto* translator = new QTranslator(&application);
    for (const QString& folder : {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (translator->load(QStringLiteral("qtbase_fr"), folder)) {
            QApplication::installTranslator(translator);
            return true;
        }
    }
    delete translator;
    return false;
}
