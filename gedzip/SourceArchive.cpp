#include "gedzip/SourceArchive.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "core/QuintolaneError.h"
#include "core/TextEncoding.h"
#include "core/TextEnd.h"
#include "core/platform/PlacedFileAccess.h"
#include "core/platform/SystemError.h"
#include "gedzip/DeflatingSource.h"
#include "gedzip/ZipErrorText.h"

namespace quintolane::gedzip {

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;

// The entry names as the archive stores them, whatever their encoding.
std::string_view rawName(zip_t* archive, zip_uint64_t index) {
    const char* name = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    return name != nullptr ? std::string_view(name) : std::string_view();
}

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

zip_stat_t statOf(zip_t* archive, zip_uint64_t index) {
    zip_stat_t status;
    zip_stat_init(&status);
    (void)zip_stat_index(archive, index, ZIP_FL_ENC_RAW, &status);
    return status;
}

// A symbolic link stored as such: Unix attributes whose file type says so (the zip format's own
// values, which are Unix's on every system).
bool isSymbolicLink(zip_t* archive, zip_uint64_t index) {
    constexpr zip_uint32_t kFileType = 0170000;
    constexpr zip_uint32_t kLink = 0120000;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    return zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX &&
           ((attributes >> 16) & kFileType) == kLink;
}

// Extra fields that carry a file's times: NTFS (0x000a), extended timestamp (0x5455), and the old
// Info-ZIP Unix one (0x5855). The new gedcom.ged drops those of the old one, which readers would
// show in place of its own.
constexpr zip_uint16_t kTimeFields[] = {0x000a, 0x5455, 0x5855};

// The first code unit at or after `from` (a unit boundary) among `count` bytes that is NUL, or
// that is not, as `nul` asks; `count` when there is none.
std::size_t findUnit(const char* bytes, std::size_t from, std::size_t count, std::size_t unit, bool nul) {
    if (nul) {
        if (unit == 1) {
            return findNul<char>(bytes, from, count);
        }
        const auto* units = reinterpret_cast<const char16_t*>(bytes + from);
        return from + 2 * findNul<char16_t>(units, 0, (count - from) / 2);
    }
    std::size_t at = from;
    // Zeros go by eight bytes at a time: a text of zeros may be gigabytes long.
    for (; at + 8 <= count; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + at, 8);
        if (word != 0) {
            break;
        }
    }
    for (; at < count && bytes[at] == 0; ++at) {
    }
    return at >= count ? count : at / unit * unit;
}

// Thrown through libzip's callbacks when the observer asks to stop; never leaves this file.
struct StopAsked {};

}  // namespace

SourceArchive::SourceArchive(const SourceFile& file, std::filesystem::path shownPath)
    : m_file(file),
      m_path(std::move(shownPath)),
      m_size(static_cast<std::uint64_t>(std::max<std::int64_t>(file_access::sizeOf(file.fd()), 0))),
      m_source(file.fd(), m_size, true) {
    ZipError error;
    zip_source_t* source = m_source.makeSource(error.get());
    if (source == nullptr) {
        failReading(zipErrorText(error.get()));
    }
    m_archive.reset(zip_open_from_source(source, ZIP_CHECKCONS, error.get()));
    if (!m_archive) {
        zip_source_free(source);
        m_source.rethrowFailure();
        failReading(zipErrorText(error.get()));
    }
    checkEntries();
}

void SourceArchive::failReading(const std::string& reason) const {
    throw QuintolaneError("L'archive " + quoted(m_path) + " ne peut être lue : " + reason + ".");
}

void SourceArchive::failBuilding(const std::string& reason) const {
    throw QuintolaneError("L'archive résultat de " + quoted(m_path) + " ne peut être faite : " + reason +
                          ". Rien n'a été écrit.");
}

void SourceArchive::checkEntries() {
    zip_t* archive = m_archive.get();
    const auto count = static_cast<zip_uint64_t>(std::max<zip_int64_t>(zip_get_num_entries(archive, 0), 0));
    std::vector<std::size_t> texts;
    std::string nearMiss;
    m_entries.reserve(count);
    for (zip_uint64_t index = 0; index < count; ++index) {
        const zip_stat_t status = statOf(archive, index);
        if ((status.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && status.encryption_method != ZIP_EM_NONE) {
            failReading("l'archive contient une entrée chiffrée, qui ne peut être ni lue ni recopiée");
        }
        const std::string_view name = rawName(archive, index);
        m_entries.push_back({std::string(name), status.size, status.comp_size, status.crc, status.comp_method});
        if (name == kTextName) {
            texts.push_back(index);
        } else if (nearMiss.empty() && (equalsIgnoringCase(name, kTextName) || endsWith(name, "/gedcom.ged"))) {
            nearMiss = name;
        }
    }
    if (texts.empty()) {
        std::string message = "L'archive " + quoted(m_path) +
                              " ne contient pas de fichier gedcom.ged à sa racine : ce n'est pas une archive GEDZIP";
        if (!nearMiss.empty()) {
            message += " (elle contient « " + nearMiss + " », qui ne porte pas ce nom à la racine)";
        }
        throw QuintolaneError(message + ".");
    }
    if (texts.size() > 1) {
        throw QuintolaneError("L'archive " + quoted(m_path) +
                              " contient plusieurs fichiers gedcom.ged à sa racine : rien ne dit lequel traiter.");
    }
    m_textIndex = texts.front();
    if (isSymbolicLink(archive, m_textIndex)) {
        throw QuintolaneError("Dans l'archive " + quoted(m_path) +
                              ", gedcom.ged est un lien symbolique et non un fichier : il n'est pas traité.");
    }

    // Where the entries lie, read beside libzip: both must see the same archive.
    std::optional<std::vector<EntryPlace>> places = readEntryPlaces(m_file.fd(), m_size);
    if (!places || places->size() != m_entries.size()) {
        failReading("son répertoire central ne se relit pas de la même façon : elle est endommagée");
    }
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        const EntryFacts& facts = m_entries[index];
        const EntryPlace& place = (*places)[index];
        if (place.compressedSize != facts.compressedSize || place.crc != facts.crc || place.method != facts.method) {
            failReading("l'entrée « " + facts.rawName + " » ne se relit pas de la même façon : elle est endommagée");
        }
    }
    m_places = std::move(*places);
}

bool SourceArchive::unpackText(int fd, const std::filesystem::path& outputForErrors, RunObserver& observer) {
    const std::uint64_t announced = announcedTextSize();
    const EntryHandle entry(zip_fopen_index(m_archive.get(), m_textIndex, 0));
    if (!entry) {
        m_source.rethrowFailure();
        throw QuintolaneError("Le fichier gedcom.ged de l'archive " + quoted(m_path) +
                              " ne peut être lu : " + zipErrorText(zip_get_error(m_archive.get())) + ".");
    }
    // Even, so that 16-bit units never straddle two chunks.
    const std::unique_ptr<char[]> chunk(new char[kChunk]);
    const auto writeOut = [&](const char* bytes, std::size_t count) {
        if (!file_access::writeAll(fd, bytes, count)) {
            throw fileError("Impossible d'écrire le fichier", outputForErrors, platform::lastSystemError());
        }
    };
    std::uint64_t total = 0;
    std::uint64_t told = 0;
    std::size_t unit = 1;
    bool afterNul = false;
    bool written = false;  // all that the run needs; the rest is read for its checksum alone
    for (;;) {
        const zip_int64_t got = zip_fread(entry.get(), chunk.get(), kChunk);
        if (got < 0) {
            m_source.rethrowFailure();
            throw QuintolaneError("Le fichier gedcom.ged de l'archive " + quoted(m_path) +
                                  " ne peut être lu : " + zipErrorText(zip_file_get_error(entry.get())) + ".");
        }
        if (got == 0) {
            break;
        }
        const auto count = static_cast<std::size_t>(got);
        std::size_t from = 0;
        if (total == 0) {
            const TextEncoding encoding =
                detectEncoding(std::string_view(chunk.get(), std::min<std::size_t>(count, 2)));
            unit = encoding.isUtf16() ? 2 : 1;
            from = encoding.headerBytes();
        }
        total += count;
        if (total > announced) {
            throw QuintolaneError("Le fichier gedcom.ged de l'archive " + quoted(m_path) +
                                  " donne plus d'octets que les " + std::to_string(announced) +
                                  " annoncés : l'archive est endommagée.");
        }
        const std::size_t whole = unit == 2 ? from + (count - from) / 2 * 2 : count;
        if (written) {
            // nothing more to write
        } else if (!afterNul) {
            const std::size_t nul = findUnit(chunk.get(), from, whole, unit, true);
            if (nul == whole) {
                writeOut(chunk.get(), count);
            } else {
                writeOut(chunk.get(), nul + unit);
                afterNul = true;
                from = nul + unit;
            }
        }
        if (afterNul && !written) {
            const std::size_t other = findUnit(chunk.get(), from, whole, unit, false);
            if (other < whole) {
                writeOut(chunk.get() + other, unit);
                written = true;
            }
        }
        if (total - told >= RunObserver::kStepInterval) {
            told = total;
            observer.stepProgress(RunObserver::Step::Unpacking, total, announced);
            if (observer.stopRequested(0)) {
                return false;
            }
        }
    }
    observer.stepProgress(RunObserver::Step::Unpacking, announced, announced);
    return !observer.stopRequested(0);
}

namespace {

// Follows the bytes that libzip copies from the source archive while it writes the new one: each
// entry but gedcom.ged in turn, in the order of the central directory, which is the order libzip
// writes them in. A stored entry's bytes are its content: their checksum must be the one its
// headers give, or the copy would be damaged. Reads elsewhere (local headers) pass.
class CopyFollower {
public:
    CopyFollower(const std::vector<EntryPlace>& places, std::size_t skipped) : m_places(places), m_skipped(skipped) {
        skipToNext();
    }

    // The bytes read at `offset`; returns how many of them belong to the copies.
    std::uint64_t read(std::uint64_t offset, const char* bytes, std::size_t count) {
        std::uint64_t followed = 0;
        while (count > 0 && m_next < m_places.size() && !m_damaged) {
            const EntryPlace& place = m_places[m_next];
            if (offset != place.dataOffset + m_copied) {
                break;
            }
            const auto piece =
                static_cast<std::size_t>(std::min<std::uint64_t>(count, place.compressedSize - m_copied));
            if (place.method == ZIP_CM_STORE) {
                m_crc = crc32_z(m_crc, reinterpret_cast<const Bytef*>(bytes), piece);
            }
            m_copied += piece;
            followed += piece;
            offset += piece;
            bytes += piece;
            count -= piece;
            if (m_copied == place.compressedSize) {
                if (place.method == ZIP_CM_STORE && m_crc != place.crc) {
                    m_damaged = m_next;
                    break;
                }
                ++m_next;
                skipToNext();
            }
        }
        return followed;
    }

    // The stored entry whose bytes do not match their checksum, if any.
    [[nodiscard]] std::optional<std::size_t> damagedEntry() const noexcept { return m_damaged; }
    // True once every entry has been copied whole.
    [[nodiscard]] bool complete() const noexcept { return m_next >= m_places.size(); }

private:
    void skipToNext() {
        m_copied = 0;
        m_crc = crc32_z(0, nullptr, 0);
        while (m_next < m_places.size() && (m_next == m_skipped || m_places[m_next].compressedSize == 0)) {
            ++m_next;
        }
    }

    const std::vector<EntryPlace>& m_places;
    std::size_t m_skipped;
    std::size_t m_next = 0;
    std::uint64_t m_copied = 0;
    uLong m_crc = 0;
    std::optional<std::size_t> m_damaged;
};

}  // namespace

void SourceArchive::replaceText(zip_source_t* text, bool deflated) {
    zip_t* archive = m_archive.get();
    if (text == nullptr || zip_file_replace(archive, m_textIndex, text, 0) != 0) {
        if (text != nullptr) {
            zip_source_free(text);
        }
        failBuilding(zipErrorText(zip_get_error(archive)));
    }
    // A replaced entry gets libzip's default method, deflate at its highest level: the method is
    // set again at once, before any other change, so that an entry keeping its own one is left as
    // it was (deflated text comes deflated already, and is copied as it comes).
    const zip_int32_t method = deflated ? ZIP_CM_DEFLATE : static_cast<zip_int32_t>(m_entries[m_textIndex].method);
    if (zip_set_file_compression(archive, m_textIndex, method, 0) != 0) {
        failBuilding(zipErrorText(zip_get_error(archive)));
    }
    for (const zip_uint16_t field : kTimeFields) {
        // Fails only when there is no such field, which is what is wanted.
        (void)zip_file_extra_field_delete_by_id(archive, m_textIndex, field, ZIP_EXTRA_FIELD_ALL,
                                                ZIP_FL_LOCAL | ZIP_FL_CENTRAL);
    }
}

bool SourceArchive::writeWith(int processedFd, std::uint64_t processedSize, int resultFd, RunObserver& observer) {
    m_processedSize = processedSize;
    std::uint64_t total = processedSize;
    for (std::size_t index = 0; index < m_places.size(); ++index) {
        total += index == m_textIndex ? 0 : m_places[index].compressedSize;
    }
    std::uint64_t done = 0;
    std::uint64_t told = 0;
    const auto advance = [&](std::uint64_t bytes) {
        done += bytes;
        if (done - told >= RunObserver::kStepInterval) {
            told = done;
            observer.stepProgress(RunObserver::Step::Packing, done, total);
            if (observer.stopRequested(0)) {
                throw StopAsked{};
            }
        }
    };

    // The text keeps its method when libzip can write it. Deflate, the usual one, is done here at
    // zlib's default level, which gives nearly the size of the highest at a fraction of its time;
    // a method libzip cannot write becomes deflate.
    const std::uint16_t method = m_entries[m_textIndex].method;
    const bool deflated = method == ZIP_CM_DEFLATE || zip_compression_method_supported(method, 1) == 0;
    std::optional<DeflatingSource> deflating;
    std::optional<FileSource> plain;
    uLong plainCrc = crc32_z(0, nullptr, 0);
    std::uint64_t plainRead = 0;
    if (deflated) {
        deflating.emplace(processedFd, processedSize, 6);
        deflating->watchInput(advance);
        replaceText(deflating->makeSource(m_archive.get()), true);
    } else {
        plain.emplace(processedFd, processedSize);
        plain->watchReads([&](std::uint64_t offset, const char* bytes, std::size_t count) {
            // libzip reads the text once, front to back; the checksum of what it got is compared
            // with the one it writes.
            if (offset == plainRead) {
                plainCrc = crc32_z(plainCrc, reinterpret_cast<const Bytef*>(bytes), count);
                plainRead += count;
            }
            advance(count);
        });
        replaceText(plain->makeSource(m_archive.get()), false);
    }

    CopyFollower copies(m_places, m_textIndex);
    m_source.writeTo(resultFd);
    m_source.watchReads([&](std::uint64_t offset, const char* bytes, std::size_t count) {
        advance(copies.read(offset, bytes, count));
        if (const std::optional<std::size_t> index = copies.damagedEntry()) {
            // Changed while it was copied, or damaged from the start.
            if (m_file.changedSinceLoaded()) {
                throw QuintolaneError(sourceChangedMessage(m_path));
            }
            throw QuintolaneError(
                "L'archive " + quoted(m_path) + " ne peut être recopiée : archive endommagée, l'entrée « " +
                m_entries[*index].rawName + " » ne correspond pas à sa somme de contrôle. Rien n'a été écrit.");
        }
    });

    const int closed = zip_close(m_archive.get());
    m_source.watchReads({});
    if (closed != 0) {
        try {
            m_source.rethrowFailure();
            if (deflating) {
                deflating->rethrowFailure();
            } else {
                plain->rethrowFailure();
            }
        } catch (const StopAsked&) {
            return false;
        }
        failBuilding(zipErrorText(zip_get_error(m_archive.get())));
    }
    (void)m_archive.release();  // closed: libzip has freed it
    const std::uint64_t textRead = deflating ? deflating->bytesRead() : plainRead;
    if (!m_source.committed() || !copies.complete() || textRead != processedSize) {
        failBuilding("l'archive n'a pas été recopiée entière");
    }
    m_processedCrc = deflating ? deflating->crc() : static_cast<std::uint32_t>(plainCrc);
    observer.stepProgress(RunObserver::Step::Packing, total, total);
    return !observer.stopRequested(0);
}

void SourceArchive::checkUnchanged() const {
    if (m_file.changedSinceLoaded()) {
        throw QuintolaneError(sourceChangedMessage(m_path));
    }
    for (const EntryPlace& place : m_places) {
        const std::optional<LocalHeader> header = readLocalHeader(m_file.fd(), place.headerOffset);
        if (!header || header->hash != place.headerHash || header->end != place.dataOffset) {
            throw QuintolaneError(sourceChangedMessage(m_path));
        }
    }
}

void SourceArchive::checkWritten(int resultFd) const {
    const std::int64_t size = file_access::sizeOf(resultFd);
    if (size < 0) {
        failBuilding(platform::systemErrorText(platform::lastSystemError()));
    }
    FileSource written(resultFd, static_cast<std::uint64_t>(size));
    ZipError error;
    zip_source_t* source = written.makeSource(error.get());
    ArchiveHandle rebuilt(source != nullptr ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, error.get())
                                            : nullptr);
    if (!rebuilt) {
        if (source != nullptr) {
            zip_source_free(source);
        }
        failBuilding("elle ne se relit pas : " + zipErrorText(error.get()));
    }
    if (zip_get_num_entries(rebuilt.get(), 0) != static_cast<zip_int64_t>(m_entries.size())) {
        failBuilding("elle ne compte pas autant d'entrées que la source");
    }
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        const EntryFacts& before = m_entries[index];
        if (rawName(rebuilt.get(), index) != before.rawName) {
            failBuilding("le nom de l'entrée « " + before.rawName + " » a changé");
        }
        const zip_stat_t after = statOf(rebuilt.get(), index);
        if (index == m_textIndex) {
            if (after.size != m_processedSize || after.crc != m_processedCrc) {
                failBuilding("le fichier gedcom.ged ne s'y relit pas tel qu'il a été traité");
            }
        } else if (after.size != before.size || after.comp_size != before.compressedSize || after.crc != before.crc ||
                   after.comp_method != before.method) {
            failBuilding("l'entrée « " + before.rawName + " » n'y est pas à l'identique");
        }
    }
}

}  // namespace quintolane::gedzip
