#include "core/platform/SystemError.h"

#include <locale.h>
#include <string.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "core/SystemErrorText.h"

namespace quintolane::platform {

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

SystemError lastSystemError() noexcept {
    return errnoError(errno);
}

SystemError systemErrorOf(const std::error_code& error) noexcept {
    return errnoError(error.value());
}

std::string systemErrorText(const SystemError& error) {
    return quintolane::systemErrorText(error.code);
}

std::string libraryFrenchErrorText(int error) {
    if (const locale_t french = frenchMessages()) {
        std::string translated = ::strerror_l(error, french);
        const locale_t plain = plainMessages();
        if (plain == locale_t{} || translated != ::strerror_l(error, plain)) {
            return translated;
        }
    }
    return {};
}

bool isNothingThere(const SystemError& error) noexcept {
    return error.code == ENOENT;
}

}  // namespace quintolane::platform
