/*
 * Looks a text up in a short fixed table, where both the context and the source text must match
 * exactly, case included. A miss gives a null string, which is how a QTranslator lets Qt go on to
 * the next one installed.
 */
#include "app/MissingQtTexts.h"

#include <cstring>

namespace {

struct Text {
    const char* context;
    const char* source;
    const char16_t* french;
};

// The kinds of entries Qt's file models name themselves (QAbstractFileIconProvider::type()).
constexpr Text kTexts[] = {
    {"QAbstractFileIconProvider", "Folder", u"Dossier"},
    {"QAbstractFileIconProvider", "File Folder", u"Dossier de fichiers"},
    {"QAbstractFileIconProvider", "Drive", u"Lecteur"},
    {"QAbstractFileIconProvider", "File", u"Fichier"},
    {"QAbstractFileIconProvider", "Shortcut", u"Raccourci"},
    {"QAbstractFileIconProvider", "Alias", u"Alias"},
    {"QAbstractFileIconProvider", "Unknown", u"Inconnu"},
};

}  // namespace

QString MissingQtTexts::translate(const char* context, const char* sourceText, const char* disambiguation,
                                  int n) const {
    (void)disambiguation;
    (void)n;
    // strcmp() must not be given a null pointer.
    if (context == nullptr || sourceText == nullptr) {
        return {};
    }
    for (const Text& text : kTexts) {
        if (std::strcmp(context, text.context) == 0 && std::strcmp(sourceText, text.source) == 0) {
            return QString::fromUtf16(text.french);
        }
    }
    return {};
}

bool MissingQtTexts::isEmpty() const {
    // No translation file is loaded, so the base class would call itself empty although the table
    // has entries.
    return false;
}
