#include "app/NoticeTexts.h"

#include <QDir>

namespace {

QString whichFolder(ResultFolder::Place place) {
    switch (place) {
        case ResultFolder::Place::ProgramFolder:
            return QStringLiteral("même dossier que ce programme :");
        case ResultFolder::Place::SourceFolder:
            return QStringLiteral("même dossier que le fichier choisi :");
        case ResultFolder::Place::OtherFolder:
            break;
    }
    return QStringLiteral("dossier suivant :");
}

}  // namespace

QString savedNoticeText(const QString& fileName, const ResultFolder& folder) {
    const QString lineBreak = QStringLiteral("\n");
    // One sentence, which the box wraps at its width: a longer name (an archive's, one numbered
    // "-2") would otherwise leave "dans le" alone on a line before the forced break.
    return QStringLiteral("SAUVEGARDE RÉALISÉE AVEC SUCCÈS") + lineBreak + lineBreak +
           QStringLiteral("Le fichier nommé ") + fileName + QStringLiteral(" vient d'être déposé dans le ") +
           whichFolder(folder.place) + lineBreak + lineBreak + QDir::toNativeSeparators(folder.path);
}
