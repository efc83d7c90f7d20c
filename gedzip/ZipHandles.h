#pragma once

#include <zip.h>

#include <memory>

// libzip's objects, each released by the call that belongs to it when its owner goes away.
namespace quintolane::gedzip {

struct ArchiveDiscard {
    void operator()(zip_t* archive) const noexcept { zip_discard(archive); }
};
struct SourceFree {
    void operator()(zip_source_t* source) const noexcept { zip_source_free(source); }
};
struct EntryClose {
    void operator()(zip_file_t* entry) const noexcept { (void)zip_fclose(entry); }
};

// An open archive. Discarding it writes nothing, even to an archive opened for writing.
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveDiscard>;
using SourceHandle = std::unique_ptr<zip_source_t, SourceFree>;
using EntryHandle = std::unique_ptr<zip_file_t, EntryClose>;

// A zip_error_t that is released with its owner.
class ZipError {
public:
    ZipError() noexcept { zip_error_init(&m_error); }
    ~ZipError() { zip_error_fini(&m_error); }
    ZipError(const ZipError&) = delete;
    ZipError& operator=(const ZipError&) = delete;

    [[nodiscard]] zip_error_t* get() noexcept { return &m_error; }

private:
    zip_error_t m_error{};
};

}  // namespace quintolane::gedzip
