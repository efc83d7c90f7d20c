#include "gedzip/SourceArchive.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "core/QuintolaneError.h"
#include "gedzip/ZipErrorText.h"

namespace quintolane::gedzip {

namespace {

// The entry names as the archive stores them, whatever their encoding.
std::string_view rawName(zip_t* archive, zip_uint64_t index) {
    const char* name = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    return name != nullptr ? std::string_view(name) : std::string_view();
}

// Whether a name is marked as UTF-8 in the archive, read back as the archive's flag says. Names
// without the mark are code page 437 by the zip format, and libzip would convert them to UTF-8
// unless asked for the raw bytes: a name reads the same both ways only when it is marked, or ASCII.
bool nameMarkedUtf8(zip_t* archive, zip_uint64_t index) {
    const char* strict = zip_get_name(archive, index, ZIP_FL_ENC_STRICT);
    return strict != nullptr && rawName(archive, index) == strict;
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

// Extra fields that carry a file's times: NTFS (0x000a), extended timestamp (0x5455), and the old
// Info-ZIP Unix one (0x5855).
bool isTimeField(zip_uint16_t id) {
    return id == 0x000a || id == 0x5455 || id == 0x5855;
}

zip_stat_t statOf(zip_t* archive, zip_uint64_t index) {
    zip_stat_t status;
    zip_stat_init(&status);
    (void)zip_stat_index(archive, index, ZIP_FL_ENC_RAW, &status);
    return status;
}

// Reads an entry whole, uncompressed; libzip checks its checksum when the end is reached.
std::optional<std::string> readEntry(zip_t* archive, zip_uint64_t index, std::string& reason) {
    const EntryHandle entry(zip_fopen_index(archive, index, 0));
    if (!entry) {
        reason = zipErrorText(zip_get_error(archive));
        return std::nullopt;
    }
    std::string bytes;
    const zip_stat_t status = statOf(archive, index);
    if ((status.valid & ZIP_STAT_SIZE) != 0) {
        // The announced size helps, up to a point: a forged one must not take all memory at once.
        bytes.reserve(static_cast<std::size_t>(std::min<zip_uint64_t>(status.size, zip_uint64_t{1} << 30)));
    }
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    for (;;) {
        const std::size_t filled = bytes.size();
        bytes.resize(filled + kChunk);
        const zip_int64_t got = zip_fread(entry.get(), bytes.data() + filled, kChunk);
        if (got < 0) {
            reason = zipErrorText(zip_file_get_error(entry.get()));
            return std::nullopt;
        }
        bytes.resize(filled + static_cast<std::size_t>(got));
        if (got == 0) {
            return bytes;
        }
    }
}

}  // namespace

SourceArchive::SourceArchive(std::filesystem::path path) : m_path(std::move(path)) {
    int code = 0;
    m_archive.reset(zip_open(m_path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!m_archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const std::string reason = zipErrorText(&error);
        zip_error_fini(&error);
        throw QuintolaneError("L'archive " + quoted(m_path) + " ne peut être lue : " + reason + ".");
    }
    m_entryCount = static_cast<zip_uint64_t>(std::max<zip_int64_t>(zip_get_num_entries(m_archive.get(), 0), 0));

    std::vector<zip_uint64_t> texts;
    std::string nearMiss;
    for (zip_uint64_t index = 0; index < m_entryCount; ++index) {
        const std::string_view name = rawName(m_archive.get(), index);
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
}

std::string SourceArchive::readText() const {
    std::string reason;
    std::optional<std::string> text = readEntry(m_archive.get(), m_textIndex, reason);
    if (!text) {
        throw QuintolaneError("Le fichier gedcom.ged de l'archive " + quoted(m_path) + " ne peut être lu : " + reason +
                              ".");
    }
    return std::move(*text);
}

void SourceArchive::failBuilding(const std::string& reason) const {
    throw QuintolaneError("L'archive résultat de " + quoted(m_path) + " ne peut être faite : " + reason +
                          ". Rien n'a été écrit.");
}

std::string SourceArchive::rebuiltWith(std::string_view text) const {
    ZipError error;
    // The result is made into a buffer; keep() holds it past the closing of the archive written
    // into it, so that its bytes can then be read.
    const SourceHandle buffer(zip_source_buffer_create(nullptr, 0, 0, error.get()));
    if (!buffer) {
        failBuilding(zipErrorText(error.get()));
    }
    zip_source_keep(buffer.get());
    ArchiveHandle target(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, error.get()));
    if (!target) {
        zip_source_free(buffer.get());  // the reference the archive would have taken over
        failBuilding(zipErrorText(error.get()));
    }

    for (zip_uint64_t index = 0; index < m_entryCount; ++index) {
        copyEntry(target.get(), index, text);
    }
    int commentLength = 0;
    const char* comment = zip_get_archive_comment(m_archive.get(), &commentLength, ZIP_FL_ENC_RAW);
    if (comment != nullptr && commentLength > 0 &&
        zip_set_archive_comment(target.get(), comment, static_cast<zip_uint16_t>(commentLength)) != 0) {
        failBuilding(zipErrorText(zip_get_error(target.get())));
    }
    if (zip_close(target.get()) != 0) {
        failBuilding(zipErrorText(zip_get_error(target.get())));
    }
    (void)target.release();  // closed: libzip has freed it

    zip_stat_t status;
    zip_stat_init(&status);
    if (zip_source_stat(buffer.get(), &status) != 0 || zip_source_open(buffer.get()) != 0) {
        failBuilding(zipErrorText(zip_source_error(buffer.get())));
    }
    std::string bytes;
    try {
        bytes.resize(status.size);
    } catch (const std::bad_alloc&) {
        (void)zip_source_close(buffer.get());
        failBuilding("mémoire insuffisante");
    }
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const zip_int64_t got = zip_source_read(buffer.get(), bytes.data() + filled, bytes.size() - filled);
        if (got <= 0) {
            (void)zip_source_close(buffer.get());
            failBuilding(got < 0 ? zipErrorText(zip_source_error(buffer.get())) : "elle est plus courte qu'annoncé");
        }
        filled += static_cast<std::size_t>(got);
    }
    (void)zip_source_close(buffer.get());
    checkRebuilt(bytes, text);
    return bytes;
}

void SourceArchive::copyEntry(zip_t* target, zip_uint64_t index, std::string_view text) const {
    zip_t* source = m_archive.get();
    const bool isText = index == m_textIndex;
    const zip_stat_t status = statOf(source, index);
    zip_source_t* data = isText ? zip_source_buffer(target, text.data(), text.size(), 0)
                                : zip_source_zip(target, source, index, ZIP_FL_COMPRESSED, 0, -1);
    if (data == nullptr) {
        failBuilding(zipErrorText(zip_get_error(target)));
    }
    const std::string name(rawName(source, index));
    const zip_flags_t encoding = nameMarkedUtf8(source, index) ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_CP437;
    const zip_int64_t added = zip_file_add(target, name.c_str(), data, encoding);
    if (added < 0) {
        zip_source_free(data);
        failBuilding(zipErrorText(zip_get_error(target)));
    }
    const auto at = static_cast<zip_uint64_t>(added);
    bool done = true;
    if (isText) {
        const zip_int32_t method =
            (status.valid & ZIP_STAT_COMP_METHOD) != 0 && zip_compression_method_supported(status.comp_method, 1) != 0
                ? static_cast<zip_int32_t>(status.comp_method)
                : ZIP_CM_DEFLATE;
        done = zip_set_file_compression(target, at, method, 0) == 0;
    } else {
        // Left to its default, libzip would deflate a stored entry that deflate makes smaller;
        // compressed entries keep their method by default, and their bytes are copied as they are.
        if ((status.valid & ZIP_STAT_COMP_METHOD) != 0 && status.comp_method == ZIP_CM_STORE) {
            done = zip_set_file_compression(target, at, ZIP_CM_STORE, 0) == 0;
        }
        if (done && (status.valid & ZIP_STAT_MTIME) != 0) {
            done = zip_file_set_mtime(target, at, status.mtime, 0) == 0;
        }
    }

    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (done && zip_file_get_external_attributes(source, index, 0, &system, &attributes) == 0) {
        done = zip_file_set_external_attributes(target, at, 0, system, attributes) == 0;
    }
    zip_uint32_t commentLength = 0;
    const char* comment = zip_file_get_comment(source, index, &commentLength, ZIP_FL_ENC_RAW);
    if (done && comment != nullptr && commentLength > 0) {
        done = zip_file_set_comment(target, at, comment, static_cast<zip_uint16_t>(commentLength), 0) == 0;
    }
    // Extra fields of the local header and of the central directory, each where it was. libzip
    // keeps to itself those it writes (sizes over 4 GiB, Unicode names), which it makes anew. The
    // new gedcom.ged drops the times of the old one, which readers would show in place of its own.
    for (const zip_flags_t where : {zip_flags_t{ZIP_FL_LOCAL}, zip_flags_t{ZIP_FL_CENTRAL}}) {
        const zip_int16_t count = zip_file_extra_fields_count(source, index, where);
        for (zip_int16_t field = 0; done && field < count; ++field) {
            zip_uint16_t id = 0;
            zip_uint16_t length = 0;
            const zip_uint8_t* bytes =
                zip_file_extra_field_get(source, index, static_cast<zip_uint16_t>(field), &id, &length, where);
            if (bytes != nullptr && isText && isTimeField(id)) {
                continue;
            }
            done = bytes != nullptr &&
                   zip_file_extra_field_set(target, at, id, ZIP_EXTRA_FIELD_NEW, bytes, length, where) == 0;
        }
    }
    if (!done) {
        failBuilding(zipErrorText(zip_get_error(target)));
    }
}

void SourceArchive::checkRebuilt(const std::string& bytes, std::string_view text) const {
    ZipError error;
    SourceHandle buffer(zip_source_buffer_create(bytes.data(), bytes.size(), 0, error.get()));
    if (!buffer) {
        failBuilding(zipErrorText(error.get()));
    }
    const ArchiveHandle rebuilt(zip_open_from_source(buffer.get(), ZIP_RDONLY | ZIP_CHECKCONS, error.get()));
    if (!rebuilt) {
        failBuilding("elle ne se relit pas : " + zipErrorText(error.get()));
    }
    (void)buffer.release();  // the archive owns it now
    if (zip_get_num_entries(rebuilt.get(), 0) != static_cast<zip_int64_t>(m_entryCount)) {
        failBuilding("elle ne compte pas autant d'entrées que la source");
    }
    for (zip_uint64_t index = 0; index < m_entryCount; ++index) {
        if (rawName(rebuilt.get(), index) != rawName(m_archive.get(), index)) {
            failBuilding("le nom de l'entrée « " + std::string(rawName(m_archive.get(), index)) + " » a changé");
        }
        const zip_stat_t before = statOf(m_archive.get(), index);
        const zip_stat_t after = statOf(rebuilt.get(), index);
        if (index == m_textIndex) {
            std::string reason;
            const std::optional<std::string> written = readEntry(rebuilt.get(), index, reason);
            if (!written || *written != text) {
                failBuilding("le fichier gedcom.ged ne s'y relit pas tel qu'il a été traité");
            }
        } else if (after.size != before.size || after.comp_size != before.comp_size || after.crc != before.crc ||
                   after.comp_method != before.comp_method) {
            failBuilding("l'entrée « " + std::string(rawName(m_archive.get(), index)) + " » n'y est pas à l'identique");
        }
    }
}

}  // namespace quintolane::gedzip
