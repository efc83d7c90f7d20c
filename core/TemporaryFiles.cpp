/*
 * Names, creates and recognizes temporary files. freshName and writerOf are the two sides of one
 * name format and must change together: what the first joins, the second takes apart. create tries
 * fresh names until one is free, then marks the open file as being written.
 */
#include "core/TemporaryFiles.h"

#include <atomic>
#include <random>

#include "core/platform/FileCommit.h"
#include "core/platform/Processes.h"

namespace quintolane::temporary_files {

namespace {

constexpr std::string_view kPrefix = ".quintolane-";
constexpr std::string_view kSuffix = ".tmp";

// Digits only: a sign, a space or an empty field is refused. The value is not bounded here;
// writerOf does that for the process id.
bool isNumber(std::string_view text) noexcept {
    if (text.empty() || text.size() > 20) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string freshName() {
    // The atomic counter keeps names apart between threads; the seed is drawn once, at the first
    // call. With process id 4321 and seed 77, the third call gives ".quintolane-4321-77-2.tmp".
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    return std::string(kPrefix) + std::to_string(platform::currentProcessId()) + "-" + std::to_string(seed) + "-" +
           std::to_string(counter.fetch_add(1)) + std::string(kSuffix);
}

CreatedFile create(const std::filesystem::path& folder, mode_t mode, bool readable) {
    CreatedFile created;
    for (int attempt = 0; attempt < 100; ++attempt) {
        created.path = folder / freshName();
        bool nameTaken = false;
        created.fd = platform::createNewFile(created.path, mode, readable, nameTaken);
        // Only a taken name is worth another try; any other failure ends the loop at once.
        if (created.fd >= 0 || !nameTaken) {
            break;
        }
    }
    if (created.fd < 0) {
        // The system error is read before anything else, since a later call could overwrite it.
        created.error = platform::lastSystemError();
        created.path.clear();
        return created;
    }
    // Held until the file is renamed or removed: it tells later runs that this file is not abandoned.
    platform::markAsBeingWritten(created.fd);
    return created;
}

std::filesystem::path userTemporaryFolder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return error ? std::filesystem::path(".") : folder;
}

std::optional<platform::ProcessId> writerOf(std::string_view name) noexcept {
    // The size test comes first: it keeps prefix and suffix from overlapping and leaves at least
    // one character between them.
    if (name.size() <= kPrefix.size() + kSuffix.size() || name.substr(0, kPrefix.size()) != kPrefix ||
        name.substr(name.size() - kSuffix.size()) != kSuffix) {
        return std::nullopt;
    }
    std::string_view fields = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    std::string_view numbers[3];
    for (int i = 0; i < 3; ++i) {
        const std::size_t dash = fields.find('-');
        // A dash must follow the first two numbers and not the third: "1-2" fails at the second
        // field, "1-2-3-4" at the third.
        if ((dash == std::string_view::npos) != (i == 2)) {
            return std::nullopt;
        }
        numbers[i] = fields.substr(0, dash);
        if (!isNumber(numbers[i])) {
            return std::nullopt;
        }
        fields = dash == std::string_view::npos ? std::string_view() : fields.substr(dash + 1);
    }
    long long pid = 0;
    for (const char c : numbers[0]) {
        pid = pid * 10 + (c - '0');
        // Checked after each digit, so pid cannot overflow however long the field is; 2147483648
        // is refused.
        if (pid > 0x7fffffff) {
            return std::nullopt;
        }
    }
    return pid;
}

}  // namespace quintolane::temporary_files
