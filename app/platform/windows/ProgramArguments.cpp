#include <QCoreApplication>
#include <QStringList>

#include "app/CommandLine.h"
#include "app/LocalPath.h"

// Qt reads the wide command line and leaves out of it what it took out of argv (-platform...).
QList<QByteArray> argumentsLeftToTheProgram(int /*argc*/, const char* const* /*argv*/) {
    QList<QByteArray> arguments;
    const QStringList all = QCoreApplication::arguments();
    for (qsizetype k = 1; k < all.size(); ++k) {
        arguments << localPathOfName(all.at(k));
    }
    return arguments;
}
