/*
 * Supplies the licence agreement as a list of lines for the licence window's memo. Four small
 * helpers give each line its form: centred, plain, indented body or numbered first line of a
 * condition. Indents are real blanks inside the text, whereas the blanks of centred lines are
 * counted only when the memo is filled. The publisher's and author's details come from the build's
 * settings, so the length of the lines holding them can vary.
 */
#include "windows/InfoTexts.h"

#include "windows/InfoSettings.h"

namespace {

// The text must carry no padding of its own, since leading blanks would be measured as part of it
// and push the words to the right.
MemoLine centred(const QString& text) {
    return {text, true};
}
// Used mostly with an empty text, which gives the blank line between two conditions.
MemoLine plain(const QString& text) {
    return {text, false};
}
// Body lines sit five blanks in; a condition's first line carries its number one blank in.
MemoLine body(const QString& text) {
    // Not marked as centred, or further blanks would be added before the five. The indent belongs
    // to this line only: if the memo has to wrap it, the rest starts at the left edge, so texts
    // are best kept short.
    return {QStringLiteral("     ") + text, false};
}
// For 1 the prefix is " 1. ", four characters against the five blanks of a body line. The number
// is filled in before the text is appended, so a percent sign in the text is left alone.
MemoLine numbered(int number, const QString& text) {
    return {QStringLiteral(" %1. ").arg(number) + text, false};
}

}  // namespace

// Each entry is one line of the memo, broken by hand. A condition opens with numbered(), goes on
// with body() and is followed by an empty line. The numbers 1 to 8 are written out, not counted,
// so inserting a condition means renumbering those after it. The header states the total number of
// lines and has to follow any change.
std::vector<MemoLine> licenceLines() {
    return {
        centred(QStringLiteral("CONTRAT DE LICENCE")),
        plain({}),
        centred(QStringLiteral("Copyright © 2024-2025 Quintolane")),
        centred(info::publisherUrl()),
        centred(info::publisherName()),
        centred(QStringLiteral("Tous droits réservés.")),
        centred(QString(19, QLatin1Char('='))),
        plain({}),
        plain(QString(25, QLatin1Char(' '))),
        plain({}),
        body(QStringLiteral("Ce logiciel est protégé par la loi et")),
        body(QStringLiteral("par les traités internationaux sur le")),
        body(QStringLiteral("droit d'auteur, ainsi que par les autres")),
        body(QStringLiteral("lois et traités relatifs à la propriété")),
        body(QStringLiteral("intellectuelle.")),
        plain({}),
        body(QStringLiteral("CONDITIONS GÉNÉRALES DE LA LICENCE ")),
        plain({}),
        // 1: the parties.
        numbered(1, QStringLiteral("Le contrat de licence du logiciel")),
        body(QStringLiteral("Quintolane (appelé ci-après « le logiciel »)")),
        body(QStringLiteral("est conclu entre l'éditeur, ") + info::publisherName() + QStringLiteral(",")),
        body(QStringLiteral("et tout utilisateur qui souhaite s'en servir")),
        body(QStringLiteral("et qui accepte les termes du présent contrat.")),
        plain({}),
        // 2: use means acceptance.
        numbered(2, QStringLiteral("L'UTILISATION DU LOGICIEL VAUT")),
        body(QStringLiteral("ACCEPTATION PLEINE ET ENTIÈRE DES")),
        body(QStringLiteral("CONDITIONS GÉNÉRALES DE LA LICENCE.")),
        plain({}),
        // 3: free of charge.
        numbered(3, QStringLiteral("Le logiciel est distribué gratuitement,")),
        body(QStringLiteral("en tant que gratuiciel (freeware).")),
        plain({}),
        // 4: no changes but the author's.
        numbered(4, QStringLiteral("Il est interdit de traduire, de")),
        body(QStringLiteral("désassembler, de modifier, d'adapter ou")),
        body(QStringLiteral("de corriger le logiciel : seul l'auteur")),
        body(QStringLiteral("en a le droit. L'utilisateur qui passe")),
        body(QStringLiteral("outre perd aussitôt son droit d'usage et")),
        body(QStringLiteral("s'expose à des poursuites de l'auteur.")),
        plain({}),
        // 5: commercial use.
        numbered(5, QStringLiteral("Toute utilisation ou diffusion")),
        body(QStringLiteral("commerciale du logiciel est soumise à")),
        body(QStringLiteral("l'autorisation de l'auteur.")),
        plain({}),
        // 6: no warranty, no liability.
        numbered(6, QStringLiteral("Le logiciel est fourni sans aucune")),
        body(QStringLiteral("garantie, expresse ou implicite. L'auteur")),
        body(QStringLiteral("ne saurait être tenu pour responsable")),
        body(QStringLiteral("d'aucun dommage subi par l'utilisateur")),
        body(QStringLiteral("ou par des tiers et résultant, directement")),
        body(QStringLiteral("ou indirectement, de son utilisation ou de")),
        body(QStringLiteral("l'impossibilité de l'utiliser, y compris")),
        body(QStringLiteral("les pertes de données et les pertes")),
        body(QStringLiteral("financières, même s'il a été averti de la")),
        body(QStringLiteral("possibilité de tels dommages.")),
        plain({}),
        // 7: copying allowed, free and whole.
        numbered(7, QStringLiteral("La copie du logiciel et sa remise à")),
        body(QStringLiteral("d'autres utilisateurs sont autorisées, à")),
        body(QStringLiteral("titre entièrement gratuit et en totalité.")),
        plain({}),
        // 8: updates.
        numbered(8, QStringLiteral("Toute mise à jour remplace et annule")),
        body(QStringLiteral("la version précédente.")),
        plain({}),
        plain({}),
        body(QStringLiteral("Pour tout renseignement complémentaire,")),
        body(QStringLiteral("vous pouvez écrire à l'auteur :")),
        plain({}),
        body(info::authorName()),
        body(info::authorEmail()),
        body(QStringLiteral("France")),
    };
}
