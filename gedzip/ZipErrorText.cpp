#include "gedzip/ZipErrorText.h"

#include <cstring>

namespace quintolane::gedzip {

namespace {

std::string withSystemReason(const char* what, const zip_error_t* error) {
    std::string text = what;
    const int system = zip_error_code_system(error);
    if (zip_error_system_type(error) == ZIP_ET_SYS && system != 0) {
        text += " (";
        text += std::strerror(system);
        text += ")";
    }
    return text;
}

}  // namespace

std::string zipErrorText(const zip_error_t* error) {
    switch (zip_error_code_zip(error)) {
        case ZIP_ER_NOZIP:
            return "ce n'est pas une archive zip complète : son répertoire central est introuvable "
                   "(fichier tronqué ou endommagé)";
        case ZIP_ER_INCONS:
            return "l'archive est incohérente : elle est endommagée";
        case ZIP_ER_CRC:
            return "la somme de contrôle ne correspond pas : l'archive est endommagée";
        case ZIP_ER_ZLIB:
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
            return withSystemReason("impossible d'ouvrir le fichier", error);
        case ZIP_ER_READ:
            return withSystemReason("erreur de lecture", error);
        case ZIP_ER_SEEK:
            return withSystemReason("erreur de positionnement dans le fichier", error);
        case ZIP_ER_WRITE:
            return withSystemReason("erreur d'écriture", error);
        default: {
            // Codes that a well-formed use of the library does not meet: libzip's own words then.
            zip_error_t copy;
            zip_error_init_with_code(&copy, zip_error_code_zip(error));
            std::string text = "erreur de la bibliothèque zip n° " + std::to_string(zip_error_code_zip(error)) + " (" +
                               zip_error_strerror(&copy) + ")";
            zip_error_fini(&copy);
            return text;
        }
    }
}

}  // namespace quintolane::gedzip
