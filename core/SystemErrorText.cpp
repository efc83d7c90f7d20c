#include "core/SystemErrorText.h"

#include <locale.h>
#include <string.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <system_error>

#include "core/QuintolaneError.h"

namespace quintolane {

namespace {

// A locale whose messages are French and whose characters are UTF-8, or 0 when none is installed,
// or when LANGUAGE asks for messages in another language first (the C library would follow it).
locale_t frenchMessages() noexcept {
    static const locale_t french = [] {
        const char* language = std::getenv("LANGUAGE");
        if (language != nullptr && language[0] != '\0' && std::string_view(language).substr(0, 2) != "fr") {
            return locale_t{};
        }
        for (const char* name :
             {"fr_FR.UTF-8", "fr_FR.utf8", "fr_BE.UTF-8", "fr_CA.UTF-8", "fr_CH.UTF-8", "fr_LU.UTF-8"}) {
            if (const locale_t found = ::newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, name, locale_t{})) {
                return found;
            }
        }
        return locale_t{};
    }();
    return french;
}

// The C library's untranslated wording, to tell a missing translation from a real one.
locale_t plainMessages() noexcept {
    static const locale_t plain = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    return plain;
}

}  // namespace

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
        case EDQUOT:
            return "Quota de disque dépassé";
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
        case ETXTBSY:
            return "Fichier occupé par un programme en cours";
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
    if (const locale_t french = frenchMessages()) {
        const std::string translated = ::strerror_l(error, french);
        const locale_t plain = plainMessages();
        if (plain == locale_t{} || translated != ::strerror_l(error, plain)) {
            return translated;
        }
    }
    if (const std::string_view own = ownFrenchErrorText(error); !own.empty()) {
        return std::string(own);
    }
    return "erreur système n° " + std::to_string(error);
}

std::string errorText(const std::exception& error) {
    if (dynamic_cast<const QuintolaneError*>(&error) != nullptr) {
        return error.what();
    }
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        return std::string(kOutOfMemoryText);
    }
    if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
        const std::error_category& category = system->code().category();
        if (category == std::generic_category() || category == std::system_category()) {
            std::string text = systemErrorText(system->code().value());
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
