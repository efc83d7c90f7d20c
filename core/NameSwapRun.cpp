#include "core/NameSwapRun.h"

#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <ctime>
#include <optional>
#include <system_error>
#include <thread>

#include "core/AtomicOutputFile.h"
#include "core/LinePass.h"
#include "core/LineSplitter.h"
#include "core/NameSwapRules.h"
#include "core/OutputStream.h"
#include "core/QuintolaneError.h"
#include "core/SegmentedPass.h"
#include "core/SourceFile.h"
#include "core/TextHelpers.h"
#include "core/TextWriter.h"
#include "core/TickCounter.h"
#include "core/Utf16.h"

namespace quintolane {

std::string stampedFileName(std::string_view stamp) {
    std::string name = "GED";
    name += stamp;
    name += ".ged";
    return name;
}

namespace {

using detail::PassOutcome;

constexpr char16_t kByteOrderMark = 0xFEFF;

// The file's code units: bytes for 8-bit text, 16-bit units in this machine's order otherwise
// (turned in place when the file's order is the other one).
struct DecodedText {
    TextEncoding encoding;
    std::string_view bytes;
    std::u16string_view units;
    bool swapBack = false;
};

DecodedText decode(char* data, std::size_t size, const std::filesystem::path& nameForErrors) {
    DecodedText decoded;
    decoded.encoding = detectEncoding(std::string_view(data, size));
    if (!decoded.encoding.isUtf16()) {
        decoded.bytes = cutAtNul<char>(std::string_view(data, size));
        return decoded;
    }
    const std::size_t header = decoded.encoding.headerBytes();
    if ((size - header) % 2 != 0) {
        throw QuintolaneError("Le fichier " + quoted(nameForErrors) +
                              " commence comme un texte UTF-16 mais compte un nombre impair d'octets : "
                              "il est tronqué ou ce n'est pas un texte UTF-16.");
    }
    const bool bigEndian = decoded.encoding.width == TextEncoding::Width::Utf16BigEndian;
    decoded.swapBack = bigEndian != (std::endian::native == std::endian::big);
    auto* units = reinterpret_cast<char16_t*>(data + header);
    const std::size_t count = (size - header) / 2;
    if (decoded.swapBack) {
        for (std::size_t i = 0; i < count; ++i) {
            units[i] = static_cast<char16_t>((units[i] << 8) | (units[i] >> 8));
        }
    }
    decoded.units = cutAtNul<char16_t>(std::u16string_view(units, count));
    return decoded;
}

[[noreturn]] void throwNoLine(const std::filesystem::path& nameForErrors) {
    throw QuintolaneError("Le fichier " + quoted(nameForErrors) +
                          " ne contient aucune ligne : il est vide ou commence par un caractère NUL.");
}

unsigned workerCount(const PassOptions& options, std::size_t units) {
    if (units < 2 * options.partUnits) {
        return 1;
    }
    const unsigned available = options.threads != 0 ? options.threads : std::thread::hardware_concurrency();
    return std::clamp(available, 1U, 8U);
}

template <typename CharT>
PassOutcome writeResult(TextView<CharT> text, const DecodedText& decoded, OutputStream& stream, RunObserver& observer,
                        std::uint64_t lineCount, RuleReport* report, const PassOptions& options) {
    TextWriter<CharT> writer(stream, decoded.swapBack);
    if constexpr (sizeof(CharT) == 2) {
        if (decoded.encoding.byteOrderMark) {
            writer.writeUnits(TextView<CharT>(&kByteOrderMark, 1));
        }
    }
    observer.loaded(lineCount);
    const unsigned workers = workerCount(options, text.size());
    PassOutcome outcome;
    if (workers > 1) {
        const auto parts = detail::cutIntoParts<CharT>(text, options.partUnits);
        if (parts.size() > 1) {
            outcome = detail::processInParts<CharT>(parts, decoded.swapBack, stream, observer, report,
                                                    options.listLines, workers);
        } else {
            NameSwapRules<CharT> rules;
            outcome = detail::processLines<CharT>(text, rules, writer, observer, report, options.listLines);
        }
    } else {
        NameSwapRules<CharT> rules;
        outcome = detail::processLines<CharT>(text, rules, writer, observer, report, options.listLines);
    }
    if (!outcome.stopped) {
        stream.flush();
    }
    return outcome;
}

PassOutcome writeDecoded(const DecodedText& decoded, OutputStream& stream, RunObserver& observer,
                         std::uint64_t lineCount, RuleReport* report, const PassOptions& options) {
    return decoded.encoding.isUtf16()
               ? writeResult<char16_t>(decoded.units, decoded, stream, observer, lineCount, report, options)
               : writeResult<char>(decoded.bytes, decoded, stream, observer, lineCount, report, options);
}

std::uint64_t countDecodedLines(const DecodedText& decoded) {
    return decoded.encoding.isUtf16() ? countLines<char16_t>(decoded.units) : countLines<char>(decoded.bytes);
}

bool standardOutputIs(const SourceFile& source) {
    struct stat status {};
    return ::fstat(STDOUT_FILENO, &status) == 0 && status.st_dev == source.device && status.st_ino == source.inode;
}

QuintolaneError overwriteRefused(const std::filesystem::path& target) {
    return QuintolaneError("Le fichier de sortie " + quoted(target) +
                           " est le fichier source lui-même : il ne sera pas remplacé.");
}

std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

}  // namespace

RunResult runNameSwap(const std::filesystem::path& source, const OutputChoice& output, RunObserver& observer,
                      const PassOptions& options) {
    const std::uint32_t startTick = millisecondTicks();
    SourceFile file = SourceFile::load(source);
    if (detectEncoding(std::string_view(file.bytes.data(), file.bytes.size())).width ==
        TextEncoding::Width::Utf16BigEndian) {
        try {
            file.bytes.makeWritable();  // its units are turned in place
        } catch (const std::system_error& error) {
            throw fileError("Impossible de lire le fichier", source, error.code().value());
        }
    }
    const DecodedText decoded = decode(file.bytes.data(), file.bytes.size(), source);

    RunResult result;
    result.encoding = decoded.encoding;
    result.lineCount = countDecodedLines(decoded);
    if (result.lineCount == 0) {
        throwNoLine(source);
    }

    std::optional<AtomicOutputFile> temporary;
    std::filesystem::path nameForErrors;
    int fd = -1;
    switch (output.kind) {
        case OutputChoice::Kind::StampedInFolder:
            nameForErrors = output.path / stampedFileName("_jj-mm-aa_hh-mm-ss");
            temporary.emplace(output.path, nameForErrors);
            fd = temporary->fd();
            break;
        case OutputChoice::Kind::File:
            nameForErrors = output.path;
            if (file.isSameFileAs(output.path)) {
                throw overwriteRefused(output.path);
            }
            temporary.emplace(folderOf(output.path), nameForErrors);
            fd = temporary->fd();
            break;
        case OutputChoice::Kind::StandardOutput:
            nameForErrors = "-";
            if (standardOutputIs(file)) {
                throw overwriteRefused(source);
            }
            fd = STDOUT_FILENO;
            break;
        case OutputChoice::Kind::Nothing:
            break;
    }

    OutputStream stream(fd, nameForErrors);
    const PassOutcome outcome = writeDecoded(decoded, stream, observer, result.lineCount, &result.report, options);
    if (outcome.stopped) {
        result.end = RunResult::End::Stopped;
        result.elapsedMilliseconds = elapsedTicks(startTick, millisecondTicks());
        return result;
    }

    result.stamp = outcome.lastStampMoment ? fileStamp(*outcome.lastStampMoment) : std::string();
    if (temporary) {
        const std::filesystem::path target = output.kind == OutputChoice::Kind::StampedInFolder
                                                 ? output.path / stampedFileName(result.stamp)
                                                 : output.path;
        if (file.isSameFileAs(target)) {
            throw overwriteRefused(target);
        }
        temporary->commit(target);
        result.savedPath = target;
    }
    result.elapsedMilliseconds = elapsedTicks(startTick, millisecondTicks());
    return result;
}

std::string swapNamesInBytes(std::string_view fileBytes, RuleReport* report, const PassOptions& options) {
    // The 16-bit route turns bytes in place, so it works on a copy held in 16-bit units.
    std::u16string storage((fileBytes.size() + 1) / 2, u'\0');
    char* data = reinterpret_cast<char*>(storage.data());
    std::memcpy(data, fileBytes.data(), fileBytes.size());
    const DecodedText decoded = decode(data, fileBytes.size(), "(mémoire)");
    const std::uint64_t lineCount = countDecodedLines(decoded);
    if (lineCount == 0) {
        throwNoLine("(mémoire)");
    }
    std::string result;
    OutputStream stream(result);
    RunObserver silent;
    RuleReport ignored;
    (void)writeDecoded(decoded, stream, silent, lineCount, report != nullptr ? report : &ignored, options);
    return result;
}

}  // namespace quintolane
