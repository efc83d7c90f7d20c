/*
 * Supplies the credits text as a list of lines, each marked as centred or plain. No layout happens
 * here: centred lines hold their bare text, and the blanks before them are counted when the memo
 * is filled. The publisher's address and the author's details come from the build's settings.
 */
#include "windows/InfoTexts.h"

#include "windows/InfoSettings.h"

namespace {

MemoLine centred(const QString& text) {
    return {text, true};
}
// The text is shown as given, so any indent must be part of it, like the two blanks before the
// tester's address.
MemoLine plain(const QString& text) {
    return {text, false};
}

}  // namespace

// Each entry becomes one line of the memo, and an empty one becomes a blank line. The header
// states the number of entries, so adding or removing one means changing it there too.
std::vector<MemoLine> creditsLines() {
    return {
        centred(info::publisherUrl() + QStringLiteral(" est heureux")),
        centred(QStringLiteral("de remercier les personnes suivantes pour")),
        centred(QStringLiteral("leurs contributions aimables et variées :")),
        centred(QString(26, QLatin1Char('-'))),
        plain({}),
        plain({}),
        plain(QStringLiteral("Les bêta-testeurs suivants :")),
        plain(QStringLiteral("- Armelle : découvrez sa passion pour les oiseaux :")),
        plain(QStringLiteral("  https://carnets-ornitho-armelle.example")),
        plain({}),
        plain(QStringLiteral("- Tous les autres anonymes.")),
        plain({}),
        plain({}),
        plain(QStringLiteral("Le soutien du forum d'entraide Clavier Solidaire :")),
        plain(QStringLiteral("- https://forum.clavier-solidaire.example")),
        plain(QString(24, QLatin1Char(' '))),
        plain({}),
        centred(QStringLiteral("Tous les copyrights et toutes les marques")),
        centred(QStringLiteral("déposées cités dans Quintolane")),
        centred(QStringLiteral("appartiennent à leurs sociétés,")),
        centred(QStringLiteral("auteurs ou détenteurs")),
        centred(QStringLiteral("respectifs.")),
        plain({}),
        plain({}),
        centred(QStringLiteral("(Ooo--------------------------------ooO)")),
        plain({}),
        centred(info::authorName() + QStringLiteral(", webmaster/développeur de")),
        centred(info::publisherUrl()),
        centred(info::authorEmail()),
        centred(QStringLiteral("France")),
    };
}
