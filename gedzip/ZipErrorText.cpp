/*
 * Maps a libzip error to a French phrase by switching on its zip code, with codes that mean the
 * same to a user sharing one case. Phrases for open, read, seek, write and close failures go
 * through a helper that adds the operating system's reason when the error carries one. Each phrase
 * starts in lower case and has no final full stop, so it can be set inside a longer message. The
 * error is only read, and the result is an independent string.
 */
#include "gedzip/ZipErrorText.h"

#include "core/platform/SystemError.h"

namespace quintolane::gedzip {

namespace {

// Returns `what` alone, or followed by the system's reason in brackets, as in "erreur de lecture
// (reason)".
std::string withSystemReason(const char* what, const zip_error_t* error) {
    std::string text = what;
    const int system = zip_error_code_system(error);
    // The number is an errno only under ZIP_ET_SYS. For a zlib error it is a zlib code:
    // Z_DATA_ERROR, -3, is not zero and would otherwise be looked up as an errno.
    if (zip_error_system_type(error) == ZIP_ET_SYS && system != 0) {
        text += " (";
        text += platform::systemErrorText(platform::errnoError(system));
        text += ")";
    }
    return text;
}

}  // namespace

std::string zipErrorText(const zip_error_t* error) {
    switch (zip_error_code_zip(error)) {
        // Success has a phrase too, so the result is never empty.
        case ZIP_ER_OK:
            return "aucune erreur signalée";
        case ZIP_ER_NOZIP:
            return "ce n'est pas une archive zip complète : son répertoire central est introuvable "
                   "(fichier tronqué ou endommagé)";
        case ZIP_ER_INCONS:
            return "l'archive est incohérente : elle est endommagée";
        case ZIP_ER_CRC:
            return "la somme de contrôle ne correspond pas : archive endommagée";
        case ZIP_ER_ZLIB:
        case ZIP_ER_COMPRESSED_DATA:
            return "les données compressées sont endommagées";
        case ZIP_ER_EOF:
            return "l'archive s'arrête avant la fin de ses données : elle est tronquée";
        case ZIP_ER_MULTIDISK:
            return "les archives en plusieurs volumes ne sont pas prises en charge";
        case ZIP_ER_COMPNOTSUPP:
            return "méthode de compression non prise en charge";
        case ZIP_ER_ENCRNOTSUPP:
        case ZIP_ER_NOPASSWD:
        case ZIP_ER_WRONGPASSWD:
            return "l'archive contient une entrée chiffrée, qui ne peut être ni lue ni recopiée";
        case ZIP_ER_EXISTS:
            return "deux entrées portent le même nom";
        case ZIP_ER_MEMORY:
            return "mémoire insuffisante";
        case ZIP_ER_OPEN:
        case ZIP_ER_TMPOPEN:
            return withSystemReason("impossible d'ouvrir le fichier", error);
        case ZIP_ER_READ:
            return withSystemReason("erreur de lecture", error);
        case ZIP_ER_SEEK:
        case ZIP_ER_TELL:
            return withSystemReason("erreur de positionnement dans le fichier", error);
        case ZIP_ER_WRITE:
            return withSystemReason("erreur d'écriture", error);
        // Closing, renaming and removing are steps that finish an output file, hence one phrase;
        // the bracketed reason tells them apart when there is one.
        case ZIP_ER_CLOSE:
        case ZIP_ER_RENAME:
        case ZIP_ER_REMOVE:
            return withSystemReason("le fichier n'a pu être achevé", error);
        case ZIP_ER_CANCELLED:
            return "l'écriture de l'archive a été interrompue";
        case ZIP_ER_NOENT:
        case ZIP_ER_DELETED:
            return "une entrée attendue manque";
        case ZIP_ER_INVAL:
            return "une valeur de l'archive n'est pas acceptée par la bibliothèque zip";
        case ZIP_ER_RDONLY:
            return "l'archive ne peut être écrite";
        case ZIP_ER_OPNOTSUPP:
            return "opération non prise en charge";
        default:
            // Codes that only a wrong use of the library gives (an archive closed, a resource in use,
            // an internal error): the code tells the developer which.
            return "erreur interne de la bibliothèque zip (code " + std::to_string(zip_error_code_zip(error)) + ")";
    }
}

}  // namespace quintolane::gedzip
