#pragma once

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/platform/LinkTarget.h"
#include "core/platform/PathText.h"

// A private folder and small file helpers for the tests that load and save real files.
namespace filetest {

namespace fs = std::filesystem;

// A new folder of its own in the system's temporary folder, removed with everything in it; its
// name is drawn at random until it is one that nothing has, so that runs side by side never meet.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix = "quintolane-run-") {
        std::random_device seed;
        std::mt19937_64 random(seed());
        for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
            const fs::path candidate = fs::temp_directory_path() / (prefix + std::to_string(random()));
            if (fs::create_directory(candidate)) {
                m_path = candidate;
            }
        }
        if (m_path.empty()) {
            throw std::runtime_error("no temporary folder");
        }
    }
    ~TemporaryFolder() {
        // Read-only files and folders that a test made must go too, and Windows removes no
        // read-only file.
        std::error_code ignored;
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (auto entry = fs::recursive_directory_iterator(m_path, ignored);
             entry != fs::recursive_directory_iterator(); entry.increment(ignored)) {
            fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow,
                            ignored);
        }
        fs::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    [[nodiscard]] const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

inline void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const fs::path& path) {
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

// The names in a folder, sorted, hidden ones included, as the program's texts hold names.
inline std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(quintolane::platform::pathText(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A pipe whose reading end the run reads through a path: /dev/fd/N on POSIX; on Windows, where no
// path names a pipe's end, standard input, which the reading end stands in for meanwhile.
class ReadablePipe {
public:
    ReadablePipe() {
#ifdef _WIN32
        if (::_pipe(m_ends, 1 << 16, _O_BINARY) != 0) {
            throw std::runtime_error("no pipe");
        }
        m_savedInput = ::_dup(0);
        ::_dup2(m_ends[0], 0);
#else
        if (::pipe2(m_ends, O_CLOEXEC) != 0) {
            throw std::runtime_error("no pipe");
        }
#endif
    }
    ~ReadablePipe() {
        closeWritingEnd();
#ifdef _WIN32
        ::_dup2(m_savedInput, 0);
        ::_close(m_savedInput);
#endif
        ::close(m_ends[0]);
    }
    ReadablePipe(const ReadablePipe&) = delete;
    ReadablePipe& operator=(const ReadablePipe&) = delete;

    [[nodiscard]] fs::path readingPath() const {
#ifdef _WIN32
        return quintolane::standardInputPath();
#else
        return "/dev/fd/" + std::to_string(m_ends[0]);
#endif
    }
    [[nodiscard]] bool write(const std::string& bytes) {
        const auto written = ::write(m_ends[1], bytes.data(), static_cast<unsigned>(bytes.size()));
        return written >= 0 && static_cast<std::size_t>(written) == bytes.size();
    }
    void closeWritingEnd() {
        if (m_ends[1] >= 0) {
            ::close(m_ends[1]);
            m_ends[1] = -1;
        }
    }

private:
    int m_ends[2] = {-1, -1};
#ifdef _WIN32
    int m_savedInput = -1;
#endif
};

}  // namespace filetest
