/*
 * Words failures in French by asking several sources in a fixed order. errorText sorts an
 * exception by its type; for a system error it turns the code into the platform's own form and
 * lets the platform layer word it, then puts the path in front when there is one. systemErrorText
 * starts from a plain errno value instead: the library's French text, then the table of
 * ownFrenchErrorText, then the bare number. An empty text is how one source hands over to the
 * next.
 */
#include "core/SystemErrorText.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <system_error>

#include "core/QuintolaneError.h"
#include "core/platform/SystemError.h"

namespace quintolane {

// The views point at string literals, so they stay valid for the whole run and nothing is
// allocated. A new case must keep the values distinct: two errno names with one value on some
// platform would not compile.
std::string_view ownFrenchErrorText(int error) noexcept {
    switch (error) {
        case ENOENT:
            return "Fichier ou dossier introuvable";
        case EACCES:
            return "Permission refusée";
        case EPERM:
            return "Opération non permise";
        case EROFS:
            return "Système de fichiers en lecture seule";
        case ENOSPC:
            return "Plus de place sur le disque";
#ifdef EDQUOT  // not among the C runtime's values on Windows
        case EDQUOT:
            return "Quota de disque dépassé";
#endif
        case EISDIR:
            return "C'est un dossier";
        case ENOTDIR:
            return "Un élément du chemin n'est pas un dossier";
        case EEXIST:
            return "Le fichier existe déjà";
        case EXDEV:
            return "Lien impossible d'un système de fichiers à un autre";
        case EIO:
            return "Erreur d'entrée-sortie";
        case ENAMETOOLONG:
            return "Nom de fichier trop long";
        case ELOOP:
            return "Trop de liens symboliques à suivre";
        case EMFILE:
            return "Trop de fichiers ouverts par le programme";
        case ENFILE:
            return "Trop de fichiers ouverts sur le système";
        case ENOMEM:
            return "Mémoire insuffisante";
        case EFBIG:
            return "Fichier trop gros";
#ifdef ETXTBSY  // not among the C runtime's values on Windows
        case ETXTBSY:
            return "Fichier occupé par un programme en cours";
#endif
        case EBUSY:
            return "Périphérique ou ressource occupé";
        case EINVAL:
            return "Argument ou opération invalide";
        case EPIPE:
            return "Tube fermé par son lecteur";
        case ENXIO:
            return "Périphérique ou adresse introuvable";
        case ECONNREFUSED:
            return "Connexion refusée";
        case EBADF:
            return "Descripteur de fichier invalide";
        default:
            return {};
    }
}

std::string systemErrorText(int error) {
    if (std::string translated = platform::libraryFrenchErrorText(error); !translated.empty()) {
        return translated;
    }
    if (const std::string_view own = ownFrenchErrorText(error); !own.empty()) {
        return std::string(own);
    }
    // With no words from either source, error 9999 gives "erreur système n° 9999", so the result
    // is never empty.
    return "erreur système n° " + std::to_string(error);
}

std::string errorText(const std::exception& error) {
    // Tested first, so that an error of this program keeps its message even if its type also
    // matches a test below.
    if (dynamic_cast<const QuintolaneError*>(&error) != nullptr) {
        return error.what();
    }
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        return std::string(kOutOfMemoryText);
    }
    if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
        const std::error_category& category = system->code().category();
        // Only in these two categories is the value a system error number. Another category
        // numbers its errors its own way, so the same value would get an unrelated reason; such
        // errors fall through to what().
        if (category == std::generic_category() || category == std::system_category()) {
            std::string text = platform::systemErrorText(platform::systemErrorOf(system->code()));
            // filesystem_error derives from system_error, so it arrives here too. Only its first
            // path is shown, even for an operation on two paths.
            if (const auto* files = dynamic_cast<const std::filesystem::filesystem_error*>(&error);
                files != nullptr && !files->path1().empty()) {
                text = quoted(files->path1()) + " : " + text;
            }
            return text;
        }
    }
    return error.what();
}

}  // namespace quintolane
