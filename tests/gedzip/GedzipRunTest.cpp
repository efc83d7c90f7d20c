/*
 * Runs gedzip::runNameSwapOnFileOrArchive on archives and texts made in a temporary folder, then
 * compares what the run returns and leaves on disk with what was put in. The archives come from
 * archivecases and are written either by libzip (ziptest::writeArchive) or byte by byte
 * (ziptest::rawArchive), and results are read back with ziptest::readArchive. Observers derived
 * from RunObserver steer a run from inside its own callbacks: they ask it to stop, change the
 * source under it or raise a signal. Parameterized rows carry a message part or a flag, and the
 * test body is shared. Nearly every test ends by listing the folder, so that a leftover working
 * file fails it.
 */
#include "gedzip/FileOrArchiveRun.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "core/InterruptCleanup.h"
#include "core/NameSwapRun.h"
#include "core/QuintolaneError.h"
#include "tests/core/FileTestSupport.h"
#include "tests/gedzip/ArchiveCases.h"
#include "tests/gedzip/ZipTestSupport.h"

namespace {

using namespace quintolane;
namespace fs = std::filesystem;

using filetest::entries;
using filetest::readFile;
using filetest::TemporaryFolder;
using filetest::writeFile;

using archivecases::familyArchive;
using archivecases::kSwapped;
using archivecases::kText;
using archivecases::photoBytes;

// The expected figures come from kText: six lines, and one GIVN line that goes from Jean to
// Dupont. The listing puts GED before famille because uppercase letters sort before lowercase ones
// in byte order.
TEST(GedzipRun, GivesAnArchiveWithEveryEntryAsItWasButTheProcessedText) {
    TemporaryFolder folder;
    const fs::path source = folder.path() / "famille.gdz";
    ziptest::writeArchive(source, familyArchive());
    // Taken before the run, to show afterwards that the source kept its exact bytes.
    const std::string sourceBytes = readFile(source);
    RunObserver observer;

    const RunResult result =
        gedzip::runNameSwapOnFileOrArchive(source, OutputChoice::stampedIn(folder.path()), observer);

    EXPECT_EQ(result.end, RunResult::End::Saved);
    EXPECT_EQ(result.lineCount, 6U);
    EXPECT_EQ(result.report.givnRewritten, 1U);
    EXPECT_TRUE(std::regex_match(result.stamp, std::regex("_\\d\\d-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d")));
    EXPECT_EQ(result.savedPath, folder.path() / ("GED" + result.stamp + ".gdz"));
    EXPECT_EQ(entries(folder.path()), (std::vector<std::string>{"GED" + result.stamp + ".gdz", "famille.gdz"}));
    EXPECT_EQ(readFile(source), sourceBytes) << "the source changed";

    const std::vector<ziptest::StoredEntry> before = ziptest::readArchive(source);
    const std::vector<ziptest::StoredEntry> after = ziptest::readArchive(result.savedPath);
    // An ASSERT and not an EXPECT: the loop below indexes both lists by the size of the first, and
    // a shorter result would be read past its end.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0].name, "gedcom.ged");
    EXPECT_EQ(after[0].bytes, kSwapped);
    EXPECT_EQ(after[0].method, before[0].method);
    // Starts at 1 because entry 0 is the text, the one whose bytes must differ. For the others the
    // compressed bytes are compared too: the photo was deflated at level 1, so unpacking and
    // deflating it again at another level would give equal content but fail here.
    for (std::size_t i = 1; i < before.size(); ++i) {
        EXPECT_EQ(after[i].name, before[i].name) << i;
        EXPECT_EQ(after[i].compressed, before[i].compressed) << before[i].name;
        EXPECT_EQ(after[i].bytes, before[i].bytes) << before[i].name;
        EXPECT_EQ(after[i].method, before[i].method) << before[i].name;
        EXPECT_EQ(after[i].mtime, before[i].mtime) << before[i].name;
        EXPECT_EQ(after[i].comment, before[i].comment) << before[i].name;
    }
}

// One folder serves four runs in a row, so each listing also covers the runs before it: the first
// shows that neither the stopped run nor the dry run left a file, the last that the refused run
// added none.
TEST(GedzipRun, WritesTheArchiveWhereAskedAndNothingOnADryRunOrAStop) {
    TemporaryFolder folder;
    const fs::path source = folder.path() / "famille.gdz";
    ziptest::writeArchive(source, familyArchive());

    // The override can stay private, since the run calls it through a RunObserver reference and
    // access is checked on that type. It answers true from the first question on, so the run ends
    // before a result is kept.
    class StopAtOnce : public RunObserver {
        bool stopRequested(std::uint64_t) override { return true; }
    } stopping;
    RunResult result = gedzip::runNameSwapOnFileOrArchive(source, OutputChoice::stampedIn(folder.path()), stopping);
    EXPECT_EQ(result.end, RunResult::End::Stopped);
    RunObserver observer;
    result = gedzip::runNameSwapOnFileOrArchive(source, OutputChoice::nothing(), observer);
    EXPECT_TRUE(result.savedPath.empty());
    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"famille.gdz"});

    const fs::path target = folder.path() / "corrige.gdz";
    // The target already exists, so the run must replace it: reading it back as an archive would
    // fail if the older bytes were still there.
    writeFile(target, "an older result");
    result = gedzip::runNameSwapOnFileOrArchive(source, OutputChoice::file(target), observer);
    EXPECT_EQ(result.savedPath, target);
    EXPECT_EQ(ziptest::readArchive(target).at(0).bytes, kSwapped);
    // Naming the source as the output must throw, because the result would take the place of the
    // file it is made from.
    EXPECT_THROW((void)gedzip::runNameSwapOnFileOrArchive(source, OutputChoice::file(source), observer),
                 QuintolaneError);
    EXPECT_EQ(entries(folder.path()), (std::vector<std::string>{"corrige.gdz", "famille.gdz"}));
}

TEST(GedzipRun, TextThatOnlyLooksLikeAZipTakesThePlainRoute) {
    TemporaryFolder folder;
    const fs::path source = folder.path() / "pk.ged";
    // The first three bytes are those of a zip local header, but the fourth is a space and not
    // 0x04. The space also ends the hex escape: a letter c right after it would be taken as one
    // more hex digit. The lines end in LF here and in CRLF in the expected result.
    writeFile(source, "PK\x03 ceci est du texte\n1 NAME Jean /Dupont/\n2 GIVN x\n");
    RunObserver observer;
    const RunResult result =
        gedzip::runNameSwapOnFileOrArchive(source, OutputChoice::stampedIn(folder.path()), observer);
    EXPECT_EQ(result.savedPath.extension(), ".ged");
    EXPECT_EQ(readFile(result.savedPath), "PK\x03 ceci est du texte\r\n1 NAME Jean /Dupont/\r\n2 GIVN Dupont\r\n");
}

// One archive that the run must refuse. When raw holds a value it decides the archive and entries
// is ignored; keepBytes and flipTextByte then act on the written bytes, where 0 and false leave
// them alone. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct BrokenCase {
    const char* name;
    std::vector<ziptest::Entry> entries;  // made by libzip, unless `raw` is given
    std::optional<ziptest::RawArchive> raw;
    // Changes made to the archive's bytes once written: a cut, or a byte flipped in the text's data.
    std::size_t keepBytes;
    bool flipTextByte;
    const char* messagePart;
};

// GoogleTest finds this overload by the argument's type and prints the row by its name; without it
// a failure would show the row as a dump of its bytes.
void PrintTo(const BrokenCase& row, std::ostream* out) {
    *out << row.name;
}

class GedzipRefused : public ::testing::TestWithParam<BrokenCase> {};

// A refusal must be a QuintolaneError whose message holds both the file's name and the row's
// message part. Another type of exception is not caught here and fails the test.
TEST_P(GedzipRefused, SaysWhyAndWritesNothing) {
    TemporaryFolder folder;
    const fs::path source = folder.path() / "famille.gdz";
    if (GetParam().raw) {
        writeFile(source, ziptest::rawArchive(*GetParam().raw));
    } else {
        ziptest::writeArchive(source, GetParam().entries);
    }
    // Read back from disk so that the cut and the flip work the same way whichever writer made the
    // archive.
    std::string bytes = readFile(source);
    if (GetParam().keepBytes != 0) {
        bytes.resize(GetParam().keepBytes);
    }
    if (GetParam().flipTextByte) {
        // 30 is the fixed size of a local header and 10 the length of the name, so this is offset
        // 45, the sixth byte of the data as long as the header has no extra field. An XOR with a
        // value other than zero changes the byte whatever it was.
        bytes[30 + std::string("gedcom.ged").size() + 5] ^= 0x55;  // inside the text's compressed data
    }
    writeFile(source, bytes);
    RunObserver observer;
    try {
        (void)gedzip::runNameSwapOnFileOrArchive(source, OutputChoice::stampedIn(folder.path()), observer);
        // ADD_FAILURE records the failure and goes on, so the checks on the folder below still
        // run.
        ADD_FAILURE() << "the run succeeded";
    } catch (const QuintolaneError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("famille.gdz"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().messagePart), std::string::npos) << message;
    }
    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"famille.gdz"});
    // Compared with the bytes after the damage, which are what the run was given.
    EXPECT_EQ(readFile(source), bytes);
}

// Each row reaches a different refusal, told apart by its message. Cutting at 400 bytes removes
// the central directory, which stands at the end of a zip. The text announced as 1000 bytes really
// unpacks to 300079, the 79 of kText and 300000 more. The size of 2 to the power 60 does not fit a
// 32-bit field, hence the zip64 form, and must be refused for lack of room rather than written
// until the disk is full.
INSTANTIATE_TEST_SUITE_P(
    Gedzip, GedzipRefused,
    ::testing::Values(
        BrokenCase{"no_gedcom_ged",
                   {ziptest::entry("photo.jpg", photoBytes())},
                   {},
                   0,
                   false,
                   "ne contient pas de fichier gedcom.ged"},
        BrokenCase{"a_zip_that_is_not_gedzip",
                   {ziptest::entry("famille/gedcom.ged", kText), ziptest::entry("GEDCOM.GED", kText)},
                   {},
                   0,
                   false,
                   "ce n'est pas une archive GEDZIP"},
        BrokenCase{"cut_short", familyArchive(), {}, 400, false, "répertoire central est introuvable"},
        BrokenCase{
            "damaged_text", {ziptest::entry("gedcom.ged", photoBytes())}, {}, 0, true, "gedcom.ged de l'archive"},
        BrokenCase{"empty_text", {ziptest::entry("gedcom.ged", "")}, {}, 0, false, "ne contient aucune ligne"},
        BrokenCase{
            "text_that_is_a_link", {}, archivecases::linkedText(), 0, false, "gedcom.ged est un lien symbolique"},
        BrokenCase{"encrypted_entry", {}, archivecases::encryptedMedia(), 0, false, "entrée chiffrée"},
        BrokenCase{"more_bytes_than_announced",
                   {},
                   archivecases::textLongerThanAnnounced(),
                   0,
                   false,
                   "donne plus d'octets que les 1000 annoncés"},
        BrokenCase{"damaged_after_a_nul",
                   {},
                   ziptest::RawArchive(
                       {ziptest::raw("gedcom.ged", kText + std::string(1, '\0') + kText + "...").withWrongChecksum()}),
                   0,
                   false,
                   "somme de contrôle"},
        BrokenCase{"more_room_announced_than_the_disk_has",
                   {},
                   ziptest::RawArchive({ziptest::raw("gedcom.ged", kText).deflated().announcing(std::int64_t{1} << 60)},
                                       "", true),
                   0,
                   false,
                   "de libre dans le dossier"}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

using KeptCase = archivecases::NamedArchive;

class GedzipKept : public ::testing::TestWithParam<KeptCase> {};

// The archives are built byte by byte, because their features are ones libzip would not write this
// way. The run must carry them over unchanged, with only the text's content replaced.
TEST_P(GedzipKept, EveryEntryAndCommentAsItWasAndTheTextProcessed) {
    TemporaryFolder folder;
    const fs::path source = folder.path() / "famille.gdz";
    const std::string sourceBytes = ziptest::rawArchive(GetParam().archive);
    writeFile(source, sourceBytes);
    RunObserver observer;

    const RunResult result =
        gedzip::runNameSwapOnFileOrArchive(source, OutputChoice::stampedIn(folder.path()), observer);

    EXPECT_EQ(entries(folder.path()), (std::vector<std::string>{"GED" + result.stamp + ".gdz", "famille.gdz"}));
    const std::string resultBytes = readFile(result.savedPath);
    // The archive comment is taken from the raw bytes and compared as bytes, so a conversion from
    // Latin-1 or code page 437 to UTF-8 would show.
    EXPECT_EQ(ziptest::rawArchiveComment(resultBytes), GetParam().archive.comment);
    const std::vector<ziptest::StoredEntry> before = ziptest::readArchive(source);
    const std::vector<ziptest::StoredEntry> after = ziptest::readArchive(result.savedPath);
    ASSERT_EQ(after.size(), before.size());
    // Starts at 0, unlike the loop of the first test: the text too must keep its name, comment,
    // system, attributes and method, and only its content is judged apart.
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].name, before[i].name) << i;
        EXPECT_EQ(after[i].comment, before[i].comment) << before[i].name;
        EXPECT_EQ(after[i].system, before[i].system) << before[i].name;
        EXPECT_EQ(after[i].attributes, before[i].attributes) << before[i].name;
        EXPECT_EQ(after[i].method, before[i].method) << before[i].name;
        if (before[i].name == "gedcom.ged") {
            // The expected text is computed by swapNamesInBytes and not written out, which ties
            // the archive route to the plain one for inputs such as UTF-16 or a text followed by
            // zeros.
            EXPECT_EQ(after[i].bytes, swapNamesInBytes(before[i].bytes));
        } else {
            // Comparing the stored form and the checksum, and not the unpacked content, shows that
            // the entry was copied and not compressed anew.
            EXPECT_EQ(after[i].compressed, before[i].compressed) << before[i].name;
            EXPECT_EQ(after[i].crc, before[i].crc) << before[i].name;
        }
    }
}

// The rows come from keptArchives, so an archive added there is tested here with no other change.
INSTANTIATE_TEST_SUITE_P(Gedzip, GedzipKept, ::testing::ValuesIn(archivecases::keptArchives()),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

// A text of several MiB, so that every step reports its progress more than once.
std::string bigText() {
    // With 40000 people at about 67 bytes each this makes some 2.67 million bytes. The dry run
    // test counts on that number of people: each has one GIVN line to rewrite.
    std::string text = "0 HEAD\r\n";
    for (int i = 0; i < 40000; ++i) {
        text += "0 @I" + std::to_string(i) + "@ INDI\r\n1 NAME Jean /Dupont/\r\n2 GIVN Jean\r\n2 SURN Dupont\r\n";
    }
    return text + "0 TRLR\r\n";
}

// Media that come after the text: a film stored deflated, a photo stored as it is.
std::vector<ziptest::Entry> mediaArchive() {
    // The text stands first and the two media after it, which lets the tests below tell a change
    // in a deflated entry from one in a stored entry.
    return {ziptest::entry("gedcom.ged", bigText()), ziptest::entry("film.mov", photoBytes() + photoBytes()),
            ziptest::entry("photo.jpg", "PHOTO:" + photoBytes(), ZIP_CM_STORE)};
}

#ifndef _WIN32
// On Windows no other program may write the source while it is read (see SourceChangeTest): the
// changes below cannot happen there.

// Where an entry's stored bytes start in an archive file, found by its name.
std::size_t dataOffset(const std::string& archive, const std::string& name) {
    // Goes from one local header signature to the next. The same four bytes may turn up by chance
    // inside an entry's data, so a match counts only when the name and its length agree as well.
    const std::size_t header = archive.find("PK\x03\x04");
    for (std::size_t at = header; at != std::string::npos; at = archive.find("PK\x03\x04", at + 4)) {
        // Reads a 16-bit little-endian number. The casts to unsigned char keep bytes of 0x80 and
        // above from becoming negative and spoiling the sum.
        const auto word = [&](std::size_t offset) {
            return static_cast<std::size_t>(static_cast<unsigned char>(archive[at + offset]) |
                                            (static_cast<unsigned char>(archive[at + offset + 1]) << 8));
        };
        // Offset 26 holds the name's length and 28 that of the extra field. The name is compared
        // first, so the lengths are read only where the bytes up to the name are known to exist.
        // The length check refuses a longer name that merely begins with the one sought.
        if (archive.compare(at + 30, name.size(), name) == 0 && word(26) == name.size()) {
            return at + 30 + word(26) + word(28);
        }
    }
    return std::string::npos;
}

// Writes `bytes` at `offset` of the file, and gives it back its time when `keepTime`: the change
// is then seen only in what the file holds.
void overwrite(const fs::path& path, std::size_t offset, const std::string& bytes, bool keepTime) {
    // Read before the write, which would move it.
    const fs::file_time_type time = fs::last_write_time(path);
    {
        // Opening for both reading and writing keeps the rest of the file, where writing alone
        // would empty it. The block closes the stream before the time is put back: a flush after
        // that would set a new time again.
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(static_cast<std::streamoff>(offset));
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(file.good()) << path;
    }
    if (keepTime) {
        fs::last_write_time(path, time);
    }
}

// Runs the archive, changing its file once the writing of the result has started (`atEnd`: once it
// is written, just before it would be kept).
class ChangeWhilePacking : public RunObserver {
public:
    // The change runs inside the progress report itself, so its moment depends on the run's own
    // steps and not on a clock or a second thread. With atEnd false it comes at the first Packing
    // report, with atEnd true at the one where done equals total.
    ChangeWhilePacking(bool atEnd, std::function<void()> change) : m_atEnd(atEnd), m_change(std::move(change)) {}
    void stepProgress(Step step, std::uint64_t done, std::uint64_t total) override {
        if (step == Step::Packing && !m_changed && (!m_atEnd || done == total)) {
            m_changed = true;
            m_change();
        }
    }

private:
    bool m_atEnd;
    std::function<void()> m_change;
    // Keeps the change to one time, since Packing may be reported many times.
    bool m_changed = false;
};

struct ChangeCase {
    const char* name;
    bool atEnd;
    // Takes the path as an argument because the rows are built before the test has made its
    // folder.
    std::function<void(const fs::path&)> change;
    const char* messagePart;
};

void PrintTo(const ChangeCase& row, std::ostream* out) {
    *out << row.name;
}

class GedzipChangedSource : public ::testing::TestWithParam<ChangeCase> {};

// The source is changed while its result is being written, so the run has already read the text
// and must still notice. It must throw and drop the result instead of keeping a mixture of two
// states.
TEST_P(GedzipChangedSource, IsNeverSaved) {
    TemporaryFolder folder;
    const fs::path source = folder.path() / "famille.gdz";
    ziptest::writeArchive(source, mediaArchive());
    ChangeWhilePacking observer(GetParam().atEnd, [&] { GetParam().change(source); });
    try {
        (void)gedzip::runNameSwapOnFileOrArchive(source, OutputChoice::stampedIn(folder.path()), observer);
        ADD_FAILURE() << "the run succeeded";
    } catch (const QuintolaneError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().messagePart), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("famille.gdz"), std::string::npos) << error.what();
    }
    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"famille.gdz"});
}

// The rows differ in what gives the change away. With seven bytes replaced the size stays the
// same, and a new time shows it in the first row. In the second the time is put back too, and the
// photo's checksum is what fails. The last two act when the result is already written, just before
// it would be kept.
INSTANTIATE_TEST_SUITE_P(
    Gedzip, GedzipChangedSource,
    ::testing::Values(ChangeCase{"deflated_media_written_over", false,
                                 [](const fs::path& path) {
                                     overwrite(path, dataOffset(readFile(path), "film.mov") + 100, "7 bytes", false);
                                 },
                                 "le fichier source a changé pendant la lecture"},
                      ChangeCase{"stored_media_written_over_its_time_kept", false,
                                 [](const fs::path& path) {
                                     overwrite(path, dataOffset(readFile(path), "photo.jpg") + 100, "7 bytes", true);
                                 },
                                 "archive endommagée, l'entrée « photo.jpg » ne correspond pas à sa somme de contrôle"},
                      ChangeCase{"local_header_rewritten_its_time_kept", true,
                                 [](const fs::path& path) {
                                     const std::string bytes = readFile(path);
                                     // Goes back from the data over the name (8 bytes) and the
                                     // fixed header (30) to the header's start, then on to its
                                     // time field at offset 10. If the header starts at 1000 with
                                     // no extra field, the data starts at 1038 and the field is at
                                     // 1010. The film's own bytes stay correct, so its checksum
                                     // cannot reveal this change.
                                     const std::size_t time = dataOffset(bytes, "film.mov") - 8 - 30 + 10;
                                     // The entry's DOS time, made when the archive was: one bit of it
                                     // turned, so that it differs whatever the clock said.
                                     overwrite(path, time, std::string(1, static_cast<char>(bytes[time] ^ 1)), true);
                                 },
                                 "le fichier source a changé pendant la lecture"},
                      ChangeCase{
                          "grown", true,
                          [](const fs::path& path) { std::ofstream(path, std::ios::binary | std::ios::app) << "more"; },
                          "le fichier source a changé pendant la lecture"}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

#endif

// Stops at the first chance in the given part of the run.
class StopIn : public RunObserver {
public:
    // Never is a value that m_now does not take, so an observer made with it lets the run go to
    // its end and only records the steps.
    enum class Part : std::uint8_t { Unpacking, Lines, Packing, Never };
    explicit StopIn(Part part) : m_part(part) {}
    // Called between the unpacking and the work on the lines, so the part stays Lines until the
    // next step report.
    void loaded(std::uint64_t) override { m_now = Part::Lines; }
    void stepProgress(Step step, std::uint64_t, std::uint64_t) override {
        // Any step other than Unpacking counts as Packing.
        m_now = step == Step::Unpacking ? Part::Unpacking : Part::Packing;
        m_steps.push_back(step);
    }
    bool stopRequested(std::uint64_t) override { return m_now == m_part; }
    [[nodiscard]] const std::vector<Step>& steps() const { return m_steps; }

private:
    Part m_part;
    // Starts as Unpacking so that a question asked before the first report already counts as that
    // part.
    Part m_now = Part::Unpacking;
    std::vector<Step> m_steps;
};

// The three runs share one source and folder, and the listing after each shows that the next one
// starts from a clean folder.
TEST(GedzipRun, StopsInEveryStepAndLeavesNothing) {
    TemporaryFolder folder;
    const fs::path source = folder.path() / "famille.gdz";
    ziptest::writeArchive(source, mediaArchive());
    for (const StopIn::Part part : {StopIn::Part::Unpacking, StopIn::Part::Lines, StopIn::Part::Packing}) {
        StopIn observer(part);
        const RunResult result =
            gedzip::runNameSwapOnFileOrArchive(source, OutputChoice::stampedIn(folder.path()), observer);
        EXPECT_EQ(result.end, RunResult::End::Stopped) << static_cast<int>(part);
        EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"famille.gdz"}) << static_cast<int>(part);
    }
}

// zlib's default level, as zip -6 and most tools: the highest takes several times as long for a
// few per cent less.
TEST(GedzipRun, TextIsDeflatedAtTheDefaultLevel) {
    TemporaryFolder folder;
    const fs::path source = folder.path() / "famille.gdz";
    ziptest::writeArchive(source, mediaArchive());
    RunObserver observer;
    const RunResult result =
        gedzip::runNameSwapOnFileOrArchive(source, OutputChoice::stampedIn(folder.path()), observer);
    const ziptest::StoredEntry text = ziptest::readArchive(result.savedPath).at(0);
    EXPECT_EQ(text.method, ZIP_CM_DEFLATE);
    // Compares the compressed bytes themselves, because the level is not recorded as such in what
    // is read back. The line after it shows that the comparison can tell levels apart: if level 9
    // gave the same bytes, this one would prove nothing.
    EXPECT_EQ(text.compressed, ziptest::rawDeflate(swapNamesInBytes(bigText())));
    EXPECT_NE(text.compressed, ziptest::rawDeflate(swapNamesInBytes(bigText()), 9));
}

#ifndef _WIN32
// Ended by a signal while the archive is written: the result's hidden file and the working files
// (the text taken out, the processed text) all go with the process.
TEST(GedzipRunDeathTest, InterruptedWhileWritingLeavesNothing) {
    // The fast style forks at the statement, so the child works in the folder made here and the
    // parent can inspect it. The threadsafe style would run the test again from its start in the
    // child, which could then use another folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    TemporaryFolder folder;
    const fs::path source = folder.path() / "famille.gdz";
    ziptest::writeArchive(source, mediaArchive());
    // In the child, the default action is set first and the cleanup installed over it, and the
    // signal is raised at the first Packing report. The process must really die of SIGTERM: a
    // cleanup that ended in a normal exit would not match. No destructor runs then, so the files
    // can only have been removed by the cleanup.
    EXPECT_EXIT(
        {
            std::signal(SIGTERM, SIG_DFL);
            removeTemporaryFilesOnInterrupt();
            ChangeWhilePacking observer(false, [] { std::raise(SIGTERM); });
            (void)gedzip::runNameSwapOnFileOrArchive(source, OutputChoice::stampedIn(folder.path()), observer);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"famille.gdz"});
}
#endif

// The end is Saved even though nothing was written: it means that the run was completed, not
// stopped. The recorded steps show that the text was unpacked and that Packing was never reported.
TEST(GedzipRun, DryRunTakesTheTextOutButBuildsNoArchive) {
    TemporaryFolder folder;
    const fs::path source = folder.path() / "famille.gdz";
    ziptest::writeArchive(source, mediaArchive());
    StopIn observer(StopIn::Part::Never);
    const RunResult result = gedzip::runNameSwapOnFileOrArchive(source, OutputChoice::nothing(), observer);
    EXPECT_EQ(result.end, RunResult::End::Saved);
    EXPECT_EQ(result.report.givnRewritten, 40000U);
    EXPECT_FALSE(observer.steps().empty());
    EXPECT_EQ(std::count(observer.steps().begin(), observer.steps().end(), RunObserver::Step::Packing), 0);
    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"famille.gdz"});
}

// Standard input, a pipe or a FIFO, fed by a thread: an archive gives an archive, text gives text.
struct StreamCase {
    const char* name;
    bool fifo;
    bool archive;
};

void PrintTo(const StreamCase& row, std::ostream* out) {
    *out << row.name;
}

class GedzipStream : public ::testing::TestWithParam<StreamCase> {};

// The source can be read only once and its size is not known beforehand, so the run must tell an
// archive from a text by the bytes that arrive.
TEST_P(GedzipStream, GivesWhatItCarries) {
    TemporaryFolder folder;
    const fs::path made = folder.path() / "famille.gdz";
    ziptest::writeArchive(made, familyArchive());
    const std::string bytes = GetParam().archive ? readFile(made) : kText;
    // Removed so that the stream is the only place where the archive can be found.
    fs::remove(made);
    fs::path source;
    filetest::ReadablePipe pipe;
#ifndef _WIN32
    if (GetParam().fifo) {
        source = folder.path() / "tube";
        ASSERT_EQ(::mkfifo(source.c_str(), 0600), 0);
    } else
#endif
    {
        source = pipe.readingPath();
    }
    // The writing needs a thread of its own: a pipe holds a limited number of bytes, and opening a
    // FIFO for writing waits for a reader. Done in this thread before the run, either could block
    // for ever.
    std::thread writer([&] {
#ifndef _WIN32
        if (GetParam().fifo) {
            const int fd = ::open(source.c_str(), O_WRONLY);
            std::size_t done = 0;
            // One write may take fewer bytes than offered, so the loop goes on from where the last
            // one ended and gives up on an error.
            while (done < bytes.size()) {
                const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
                if (written <= 0) {
                    break;
                }
                done += static_cast<std::size_t>(written);
            }
            ::close(fd);
            return;
        }
#endif
        (void)pipe.write(bytes);
        // The reader meets the end of the input only once the writing end is closed; otherwise the
        // run would go on waiting for bytes.
        pipe.closeWritingEnd();
    });
    // A separate folder for the results, so that the FIFO in the first one does not appear in the
    // listing.
    const fs::path results = folder.path() / "resultats";
    fs::create_directory(results);
    RunObserver observer;
    const RunResult result = gedzip::runNameSwapOnFileOrArchive(source, OutputChoice::stampedIn(results), observer);
    // Joined before the checks, because a failed ASSERT leaves the function and destroying a
    // thread not yet joined ends the whole program.
    writer.join();

    EXPECT_EQ(entries(results), std::vector<std::string>{result.savedPath.filename().string()});
    if (GetParam().archive) {
        EXPECT_EQ(result.savedPath.extension(), ".gdz");
        const std::vector<ziptest::StoredEntry> stored = ziptest::readArchive(result.savedPath);
        ASSERT_EQ(stored.size(), familyArchive().size());
        EXPECT_EQ(stored[0].bytes, kSwapped);
        EXPECT_EQ(stored[2].bytes, photoBytes());
    } else {
        EXPECT_EQ(result.savedPath.extension(), ".ged");
        EXPECT_EQ(readFile(result.savedPath), kSwapped);
    }
}

// A vector and not a list inside ::testing::Values, since a preprocessor directive among the
// arguments of a macro has undefined behaviour.
const std::vector<StreamCase> kStreamCases = {
    StreamCase{"pipe_archive", false, true},
    StreamCase{"pipe_text", false, false},
#ifndef _WIN32
    StreamCase{"fifo_archive", true, true},
#endif
};

INSTANTIATE_TEST_SUITE_P(Gedzip, GedzipStream, ::testing::ValuesIn(kStreamCases),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

#ifndef _WIN32
// A folder on a small disk of its own: a tmpfs mounted in a mount namespace of this test's own
// (each test runs in a process of its own), so that nothing of it shows outside.
struct RoomCase {
    const char* name;
    std::size_t diskBytes;
    const char* messagePart;
};

void PrintTo(const RoomCase& row, std::ostream* out) {
    *out << row.name;
}

class GedzipRoom : public ::testing::TestWithParam<RoomCase> {};

// A text whose result is five times as large: the given names go to many SURN lines.
std::string growingText() {
    // Adds groups of 509 bytes until the text reaches 1 MiB. In each group the 50 SURN lines of 9
    // bytes take a given name of 35 letters and hyphens and grow to over 40, so the result passes
    // 4 MiB.
    std::string text = "0 HEAD\n";
    while (text.size() < (std::size_t{1} << 20)) {
        text += "0 @I1@ INDI\n1 NAME Jean-Baptiste-Marie-Joseph-Emmanuel /D/\n";
        for (int i = 0; i < 50; ++i) {
            text += "2 SURN D\n";
        }
    }
    return text;
}

TEST_P(GedzipRoom, AFullDiskEndsTheRunAndLeavesNothing) {
    TemporaryFolder folder;
    const fs::path disk = folder.path() / "disque";
    fs::create_directory(disk);
    const std::string options = "size=" + std::to_string(GetParam().diskBytes) + ",mode=0700";
    // The order matters: a new mount namespace first, then every mount in it made private so that
    // the tmpfs does not spread outside, and only then the tmpfs. This needs rights that many
    // systems do not give, so a refusal skips the test and does not fail it.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", disk.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        GTEST_SKIP() << "no private mount namespace here";
    }
    const fs::path source = folder.path() / "famille.gdz";
    // The source lies outside the small disk, whose room is thus taken only by what the run itself
    // writes.
    writeFile(source, ziptest::rawArchive(ziptest::RawArchive({ziptest::raw("gedcom.ged", growingText()).deflated()})));
    RunObserver observer;
    try {
        (void)gedzip::runNameSwapOnFileOrArchive(source, OutputChoice::stampedIn(disk), observer);
        ADD_FAILURE() << "the run succeeded";
    } catch (const QuintolaneError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().messagePart), std::string::npos) << error.what();
    }
    // Listed before the unmount: afterwards the path would show the empty folder beneath, and the
    // check would pass whatever the run had left.
    EXPECT_EQ(entries(disk), std::vector<std::string>{});
    ::umount2(disk.c_str(), MNT_DETACH);
}

// The text takes a little over 1 MiB. A disk of 512 KiB cannot hold it, so the run must refuse for
// lack of room. A disk of 3 MiB can hold it, but not the processed text of more than 4 MiB, so the
// failure comes in the middle of writing.
INSTANTIATE_TEST_SUITE_P(Gedzip, GedzipRoom,
                         ::testing::Values(RoomCase{"too_small_for_the_text", 512 << 10, "de libre dans le dossier"},
                                           RoomCase{"filled_by_the_processed_text", 3 << 20,
                                                    "Impossible d'écrire le fichier"}),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

#endif

}  // namespace
