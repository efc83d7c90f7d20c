#include "app/NoticeTexts.h"

QString savedNoticeText(const QString& stamp, const QString& folder) {
    const QString lineBreak = QStringLiteral("\n");
    return QStringLiteral("SAUVEGARDE RÉALISÉE AVEC SUCCÈS") + lineBreak + lineBreak +
           QStringLiteral("Le fichier nommé GED") + stamp + QStringLiteral(" vient d'être déposé dans le") + lineBreak +
           QStringLiteral("même dossier que ce programme :") + lineBreak + lineBreak + folder;
}
