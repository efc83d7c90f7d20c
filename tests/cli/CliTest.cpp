// Runs the command-line tool as a user would and looks at its exit status, output and files.

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "config/QuintolaneVersion.h"
#include "core/SystemErrorText.h"
#include "core/platform/PathText.h"
#include "tests/core/ChildProcess.h"
#include "tests/core/FileTestSupport.h"
#include "tests/gedzip/ZipTestSupport.h"

namespace {

namespace fs = std::filesystem;
using quintolane::platform::pathFromText;
using quintolane::platform::pathText;

// Starts the command-line tool as a separate process on files in a temporary folder and checks
// exit status, both output streams and the files left behind. Tests derive from one fixture class,
// which lays out fresh source copies before the body runs. Commands go through run(), which
// captures the streams in files and deletes them again, or on POSIX through status(), which hands
// a line to the shell for pipes, closed descriptors and full devices. Results are mostly compared
// byte for byte with an expected file, and tables of rows drive the parameterised tests.
const fs::path kTool = QUINTOLANE_CLI_PATH;
const fs::path kFixtures = QUINTOLANE_FIXTURES_DIR;
#ifndef _WIN32
// The C library's locales compiled for the tests, so that they need none installed on the machine.
const fs::path kLocales = QUINTOLANE_TEST_LOCALES_DIR;
#endif
// preferred_separator is a wide character on Windows, hence the cast before it can go into a
// narrow string. Expected messages are built with it so that the same test text holds on both
// kinds of system.
const std::string kSeparator(1, static_cast<char>(fs::path::preferred_separator));

// The status starts at -1, which is no exit status of the tool, so an Outcome that was never
// filled in cannot pass for a success.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads in binary, because the tests compare line ends and archive bytes that a text-mode read on
// Windows would alter. A file that cannot be opened gives an empty string, the same as an empty
// file, so a test that must tell the two apart has to check that the file exists.
std::string readFile(const fs::path& path) {
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

// The words of a command line, split at blanks outside single quotes, which group a word as a
// shell's do; "< FILE" gives the tool FILE as standard input.
struct Words {
    std::vector<std::string> arguments;
    std::string input;
};

// Splits in one pass over the characters, then takes the redirections out in a second pass over
// the words. For "--only ' , ' famille.ged" the first pass gives three words: "--only", " , " with
// its blanks, and "famille.ged". The quotes themselves are dropped, and a backslash has no special
// meaning.
Words wordsOf(const std::string& commandLine) {
    std::vector<std::string> split;
    std::string word;
    // Kept apart from whether the word is empty: a pair of quotes with nothing between them still
    // counts as a word, while a run of several blanks adds none.
    bool inWord = false;
    bool quoted = false;
    for (const char c : commandLine) {
        if (c == '\'') {
            quoted = !quoted;
            inWord = true;
        } else if (c == ' ' && !quoted) {
            if (inWord) {
                split.push_back(word);
            }
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank after it to close it, so it is added here.
    if (inWord) {
        split.push_back(word);
    }
    Words words;
    for (std::size_t i = 0; i < split.size(); ++i) {
        // A "<" with no word after it stays an ordinary argument. When there are several
        // redirections the last one wins, as each overwrites the input.
        if (split[i] == "<" && i + 1 < split.size()) {
            words.input = split[++i];
        } else {
            words.arguments.push_back(split[i]);
        }
    }
    return words;
}

// Runs the tool in `folder` with these arguments, with a C locale unless told otherwise so that
// figures are predictable (Windows takes them from the user's regional settings instead).
Outcome run(const std::vector<std::string>& arguments, const fs::path& folder, const std::string& input = {},
            const std::string& streamsName = ".std", const std::string& locale = "C") {
    // The captured streams lie in the same folder as the test's files, so runs that overlap there
    // need different stream names. The default gives ".stdout" and ".stderr"; ".run3." gives
    // ".run3.out" and ".run3.err".
    const fs::path out = folder / (streamsName + "out");
    const fs::path err = folder / (streamsName + "err");
    std::vector<std::pair<std::string, std::string>> environment = {{"LC_ALL", locale}};
#ifndef _WIN32
    // Tells the C library to look for its locales in the folder compiled for the tests, so that a
    // locale such as fr_FR.UTF-8 works on a machine without it.
    environment.emplace_back("LOCPATH", kLocales.string());
#endif
    Outcome outcome;
    outcome.status = childtest::runProgram(
        kTool, arguments, folder, {input.empty() ? fs::path() : folder / pathFromText(input), out, err}, environment);
    outcome.out = readFile(out);
    outcome.err = readFile(err);
    // Both files must go once they are read: fileCount() and the folder listings count what is in
    // the folder, and would otherwise find the capture files among the results.
    fs::remove(out);
    fs::remove(err);
    return outcome;
}

// The same for a command line of blank-separated words.
Outcome run(const std::string& commandLine, const fs::path& folder, const std::string& locale = "C") {
    const Words words = wordsOf(commandLine);
    return run(words.arguments, folder, words.input, ".std", locale);
}

#ifndef _WIN32
// The exit status of a shell command line run in `folder`, the tool being "$Q".
int status(const std::string& commandLine, const fs::path& folder) {
    // The line is added after "&&", so it does not run if the folder cannot be entered. Folder and
    // tool path stand in single quotes and must not contain one themselves. LC_ALL is exported as
    // C, and a command line that needs another locale has to override or unset it. When the line
    // is a pipeline, the status is that of its last command.
    const std::string command =
        "cd '" + folder.string() + "' && export LC_ALL=C Q='" + kTool.string() + "' && " + commandLine;
    const int raw = std::system(command.c_str());
    // A shell ended by a signal has no exit status; -1 then matches no expected value.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}
#endif

// Gives each test its own folder holding two copies of the same source, one of them read-only.
// Tests that count files rely on starting from exactly these two.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_temporary = std::make_unique<filetest::TemporaryFolder>("quintolane-cli-");
        m_folder = m_temporary->path();
        fs::copy_file(kFixtures / "famille.ged", m_folder / "famille.ged");
        fs::copy_file(kFixtures / "famille.ged", m_folder / "famille-ro.ged");
        // Leaves the owner the right to read and nothing else. The copy therefore still serves as
        // an input, as in the batch with a missing file, and as a protected target that the tool
        // must refuse to overwrite.
        fs::permissions(m_folder / "famille-ro.ged", fs::perms::owner_read);
    }

    // The stamped results in the folder, by name.
    [[nodiscard]] std::vector<std::string> stampedResults() const {
        std::vector<std::string> names;
        for (const std::string& name : filetest::entries(m_folder)) {
            // Matches on the prefix alone, so stamped archives ending in .gdz would be counted
            // along with .ged files.
            if (name.rfind("GED_", 0) == 0) {
                names.push_back(name);
            }
        }
        return names;
    }
    void TearDown() override { m_temporary.reset(); }

    // Counts whatever the folder holds, subfolders and hidden files included, so a temporary file
    // left behind by the tool shows up as a wrong count.
    [[nodiscard]] std::size_t fileCount() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()));
    }

    std::unique_ptr<filetest::TemporaryFolder> m_temporary;
    // A plain copy of the path. The folder itself belongs to m_temporary, so the path is of use
    // only between SetUp and TearDown.
    fs::path m_folder;
    // Read when the test object is built, before SetUp runs. It is the swapped form of
    // famille.ged, with CRLF line ends, against which most results are compared.
    const std::string m_expected = readFile(kFixtures / "famille-attendu.ged");
};

TEST_F(CliTest, WritesTheSwappedFileByteForByte) {
    const Outcome outcome = run("famille.ged -o resultat.ged", m_folder);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(readFile(m_folder / "resultat.ged"), m_expected);
    // The text stops before the last digit of the seconds, so a run of up to nine seconds still
    // matches.
    EXPECT_NE(outcome.out.find("28 lignes traitées en 00:00:0"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("Fichier enregistré : resultat.ged"), std::string::npos) << outcome.out;
    EXPECT_EQ(readFile(m_folder / "famille.ged"), readFile(kFixtures / "famille.ged"));
}

TEST_F(CliTest, ExistingFileNamedFromTheCurrentFolderIsReplacedWhole) {
    std::ofstream(m_folder / "existant.ged", std::ios::binary) << "an older result, longer than the new one\n"
                                                               << std::string(4096, '-');
    const Outcome outcome = run("-q famille.ged -o existant.ged", m_folder);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // Comparing the whole content also catches a new text written over the start of the old one:
    // some of the 4096 dashes would then remain at the end.
    EXPECT_EQ(readFile(m_folder / "existant.ged"), m_expected);
}

TEST_F(CliTest, WithoutOutputSavesUnderTheStampInTheCurrentFolder) {
    const Outcome outcome = run("famille.ged", m_folder);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<std::string> results = stampedResults();
    // Must stop the test when it fails, because the lines below take the first element of the
    // list.
    ASSERT_EQ(results.size(), 1U);
    // Checks the shape of the name only, two digits in each of the six places, since the time of
    // the run is not known to the test.
    EXPECT_TRUE(std::regex_match(results.front(), std::regex("GED_\\d\\d-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.ged")));
    EXPECT_EQ(readFile(m_folder / results.front()), m_expected);
    // The folder as the system names it, with its own separators (on Windows, one backslash each).
    EXPECT_NE(outcome.out.find("Fichier enregistré : " + pathText(m_folder / results.front()) + "\n"),
              std::string::npos)
        << outcome.out;
}

// A hundred different files in one go, all within a second or two: as many results, none replacing
// another, each under the name the tool printed; the same from ten tools run at once.
TEST_F(CliTest, BatchOfAHundredInputsGivesAHundredResults) {
    // Each input carries its number in the surname, so its result can be told from the others. For
    // i = 7 the line "1 NAME Jean /Dupont7/" must turn "2 GIVN x" into "2 GIVN Dupont7", and the
    // LF line ends into CRLF.
    std::vector<std::string> inputs;
    std::vector<std::string> firstHalf{"-q"};
    std::set<std::string> expected;
    for (int i = 0; i < 100; ++i) {
        const std::string name = "arbre" + std::to_string(i) + ".ged";
        std::ofstream(m_folder / name, std::ios::binary) << "0 HEAD\n1 NAME Jean /Dupont" << i << "/\n2 GIVN x\n";
        expected.insert("0 HEAD\r\n1 NAME Jean /Dupont" + std::to_string(i) + "/\r\n2 GIVN Dupont" + std::to_string(i) +
                        "\r\n");
        inputs.push_back(name);
        if (i < 50) {
            firstHalf.push_back(name);
        }
    }
    const Outcome batch = run(inputs, m_folder);
    ASSERT_EQ(batch.status, 0) << batch.err;
    std::vector<std::string> results = stampedResults();
    // The count and the set work together: a hundred files with one content written twice would
    // pass the count but leave only 99 members in the set.
    std::set<std::string> contents;
    for (const std::string& name : results) {
        contents.insert(readFile(m_folder / name));
    }
    EXPECT_EQ(results.size(), 100U);
    EXPECT_EQ(contents, expected);
    for (const std::string& name : results) {
        EXPECT_NE(batch.out.find("Fichier enregistré : " + pathText(m_folder / name) + "\n"), std::string::npos)
            << name;
    }

    // Clears the first hundred results so that the count after the concurrent runs covers only
    // those runs.
    for (const std::string& name : results) {
        fs::remove(m_folder / name);
    }
    std::vector<std::thread> runs;
    // Sized before the first thread starts, so no element moves while threads write. Each thread
    // writes its own element, and a run that never reported leaves -1 there.
    std::vector<int> statuses(10, -1);
    for (std::size_t k = 0; k < statuses.size(); ++k) {
        // k is taken by value because the loop goes on changing it while the thread runs. It also
        // names the thread's stream files: with the default name, ten runs in one folder would
        // overwrite and delete each other's output.
        runs.emplace_back(
            [&, k] { statuses[k] = run(firstHalf, m_folder, {}, ".run" + std::to_string(k) + ".").status; });
    }
    for (std::thread& one : runs) {
        one.join();
    }
    EXPECT_EQ(statuses, std::vector<int>(10, 0));
    EXPECT_EQ(stampedResults().size(), 10U * 50U);  // ten runs of the first fifty files
}

TEST_F(CliTest, OneFailedInputDoesNotStopTheOthers) {
    const Outcome outcome = run("famille.ged absent.ged famille-ro.ged", m_folder);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("« absent.ged »"), std::string::npos) << outcome.err;
    // Two of the three inputs are readable, and the missing one stands between them, so the second
    // result proves that the tool went on after the failure.
    EXPECT_EQ(stampedResults().size(), 2U);
    EXPECT_NE(outcome.out.find("famille-ro.ged : 28 lignes traitées"), std::string::npos) << outcome.out;
}

#ifndef _WIN32
struct LocaleCase {
    const char* name;
    const char* locale;
    const char* lineCount;  // 1234 in the locale's figures
};

class CliLocales : public CliTest, public ::testing::WithParamInterface<LocaleCase> {};

// The line count is grouped as the locale groups figures, and the elapsed time counts from 00:00:00
// on a 24-hour clock in every locale, never as a time of day ("12:00:00 AM" in English).
TEST_P(CliLocales, GroupTheCountAndGiveTheDurationFromZero) {
    // One header, 1232 notes and one trailer make 1234 lines, just enough for a thousands
    // separator to appear.
    std::string lines = "0 HEAD\n";
    for (int k = 0; k < 1232; ++k) {
        lines += "1 NOTE x\n";
    }
    std::ofstream(m_folder / "long.ged", std::ios::binary) << lines << "0 TRLR\n";
    const Outcome outcome = run("long.ged -o resultat.ged", m_folder, GetParam().locale);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // Only the first line of the output is matched, and it must match in full. The pattern works
    // on bytes, so the narrow no-break space of the French figure is compared as its UTF-8
    // sequence. The milliseconds take one to three digits.
    EXPECT_TRUE(std::regex_match(outcome.out.substr(0, outcome.out.find('\n')),
                                 std::regex(std::string("^") + GetParam().lineCount +
                                            " lignes traitées en 00:00:0\\d et \\d{1,3} millisecondes$")))
        << outcome.out;
}

// The row's name becomes part of the test's name, where GoogleTest allows only letters, digits and
// underscores; a locale such as "en_US.UTF-8" could not serve there.
INSTANTIATE_TEST_SUITE_P(Cli, CliLocales,
                         ::testing::Values(LocaleCase{"c", "C", "1234"},
                                           LocaleCase{"french", "fr_FR.UTF-8", "1\u202f234"},
                                           LocaleCase{"american_english", "en_US.UTF-8", "1,234"}),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });
#endif

// One command line that must succeed. An empty inOutput and a null inErrors demand that the stream
// be completely empty, not merely that it goes unchecked. A null resultFile, by contrast, skips
// the comparison of the file.
struct OptionsCase {
    const char* name;
    const char* arguments;
    const char* resultFile;  // where the swapped file must be, or nullptr
    // A std::string, unlike its neighbours, because the output_folder row puts its text together
    // with kSeparator at run time.
    std::string inOutput;    // what standard output must hold, or empty when it must be empty
    const char* inErrors;    // what standard error must hold, or nullptr
};

class CliOptionsWork : public CliTest, public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(CliOptionsWork, AsGetoptLongWould) {
    // Used by the output_folder row, which needs an existing folder; it makes no difference to the
    // other rows.
    fs::create_directory(m_folder / "dossier");
    const Outcome outcome = run(GetParam().arguments, m_folder);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    if (GetParam().resultFile != nullptr) {
        EXPECT_EQ(readFile(m_folder / GetParam().resultFile), m_expected);
    }
    if (!GetParam().inOutput.empty()) {
        EXPECT_NE(outcome.out.find(GetParam().inOutput), std::string::npos) << outcome.out;
    } else {
        EXPECT_EQ(outcome.out, "");
    }
    if (GetParam().inErrors != nullptr) {
        EXPECT_NE(outcome.err.find(GetParam().inErrors), std::string::npos) << outcome.err;
    } else {
        EXPECT_EQ(outcome.err, "");
    }
}

// Rows with the result on standard output expect the line count on standard error, since the two
// must not mix. "--rep" and "--dry" are accepted as shortened forms because they fit one option
// each; "--out" fits two and is refused in the CliExit rows. "--output" written in full is
// accepted even though it also begins "--output-dir".
const std::vector<OptionsCase> kOptionsCases = {
    OptionsCase{"bundled_short_options", "-nq famille.ged", nullptr, "", nullptr},
    OptionsCase{"output_glued_to_its_option", "-o- famille.ged", nullptr, "0 HEAD\r\n", "lignes traitées"},
    OptionsCase{"output_after_an_equals_sign", "-q --output=r.ged famille.ged", "r.ged", "", nullptr},
    OptionsCase{"prefix_of_a_long_option", "-q --rep --dry famille.ged", nullptr, "", "lignes NAME utilisées : 3"},
    OptionsCase{"dash_reads_standard_input", "-q -o r.ged - < famille.ged", "r.ged", "", nullptr},
    OptionsCase{"double_dash_ends_the_options", "-q -o r.ged -- famille.ged", "r.ged", "", nullptr},
    OptionsCase{"output_folder", "--output-dir=dossier famille.ged", nullptr,
                "Fichier enregistré : dossier" + kSeparator + "GED_", nullptr},
#ifndef _WIN32
    OptionsCase{"standard_output_by_its_path", "-o /dev/stdout famille.ged", nullptr, "1 NAME Jean", "lignes traitées"},
    OptionsCase{"quiet_output_into_a_full_device", "-q -o /dev/full -n famille.ged", nullptr, "", nullptr}
#endif
};

INSTANTIATE_TEST_SUITE_P(Cli, CliOptionsWork, ::testing::ValuesIn(kOptionsCases),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

#ifndef _WIN32
// A command line for the shell, in which $Q is the tool. /dev/full can be opened but fails each
// write with "no space left", and ">&-" starts the tool with descriptor 1 closed.
struct WriteErrorCase {
    const char* name;
    const char* commandLine;
    int status;
};

class CliWriteErrors : public CliTest, public ::testing::WithParamInterface<WriteErrorCase> {};

// The expected status comes from the row. The last row expects 0: with -q and -n together there is
// nothing to write, so the full device is never put to the test.
TEST_P(CliWriteErrors, EndWithStatusOne) {
    EXPECT_EQ(status(GetParam().commandLine, m_folder), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, CliWriteErrors,
    ::testing::Values(WriteErrorCase{"report_into_a_full_error_stream", "$Q -n --report famille.ged 2>/dev/full", 1},
                      WriteErrorCase{"messages_into_a_full_output", "$Q -n famille.ged >/dev/full 2>/dev/null", 1},
                      WriteErrorCase{"result_into_a_full_output", "$Q -o - famille.ged >/dev/full 2>/dev/null", 1},
                      WriteErrorCase{"messages_into_a_closed_output", "$Q famille.ged -o x.ged >&- 2>/dev/null", 1},
                      WriteErrorCase{"result_into_a_closed_output", "$Q -o - famille.ged >&- 2>/dev/null", 1},
                      WriteErrorCase{"nothing_to_say_into_a_full_output", "$Q -q -n famille.ged >/dev/full", 0}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

TEST_F(CliTest, ClosedOutputNeverLetsMessagesIntoTheResult) {
    // With standard output closed, the result file could take descriptor 1 and get the messages.
    ASSERT_EQ(status("$Q famille.ged -o x.ged >&- 2>/dev/null", m_folder), 1);
    // The run ends with status 1 for the messages it could not write, yet the result has to be
    // there, whole and with nothing added.
    EXPECT_EQ(readFile(m_folder / "x.ged"), m_expected);
}

TEST_F(CliTest, MissingCurrentFolderIsSaidInFrench) {
    fs::create_directory(m_folder / "parti");
    // Source and error file are given as absolute paths, because the shell stands in a folder that
    // no longer exists and a relative name would lead nowhere.
    const std::string source = (m_folder / "famille.ged").string();
    const std::string errors = (m_folder / "erreurs").string();
    ASSERT_EQ(status("cd parti && rmdir ../parti && $Q '" + source + "' 2> '" + errors + "'", m_folder), 1);
    EXPECT_NE(readFile(errors).find("le dossier courant n'existe plus"), std::string::npos) << readFile(errors);
    // With a folder of its own, the tool does not need the current one.
    fs::create_directory(m_folder / "parti");
    // The first command removed the folder "parti", which is why it is made again just before.
    // Both the source and the -d folder are absolute here, so nothing has to be looked up from the
    // current folder.
    EXPECT_EQ(status("cd parti && rmdir ../parti && $Q -q -d '" + m_folder.string() + "' '" + source + "'", m_folder),
              0);
    EXPECT_EQ(stampedResults().size(), 1U);
}

// A pipe or a FIFO is copied to a hidden file beside the result and read from there; nothing of
// it stays behind.
TEST_F(CliTest, PipesAndFifosAreReadThroughTheDisk) {
    // The FIFO needs its writer in the background, since opening one for writing waits until a
    // reader opens it. The tool's status is kept in s before "wait" and "rm" replace it, and
    // handed on with "exit $s".
    for (const std::string& way : {std::string("cat famille.ged | $Q -q -o r.ged -"),
                                   std::string("mkfifo tube && { cat famille.ged > tube & } && $Q -q -o r.ged tube; "
                                               "s=$?; wait; rm tube; exit $s")}) {
        ASSERT_EQ(status(way, m_folder), 0) << way;
        EXPECT_EQ(readFile(m_folder / "r.ged"), m_expected) << way;
        // Looks through the folder for names that begin with ".quintolane-", those of the tool's
        // temporary copies.
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            EXPECT_EQ(entry.path().filename().string().rfind(".quintolane-", 0), std::string::npos) << entry.path();
        }
        // Without this the second way could pass on the result left by the first.
        fs::remove(m_folder / "r.ged");
    }
}

// Another user's writable file in a shared folder is written in place by an ordinary user, as the
// shell's ">" would, and the tool says so, even with -q.
TEST_F(CliTest, SaysWhenItWritesAFileInPlace) {
    // Changing a file's owner takes root, and setpriv is what then runs the tool as somebody else.
    // Where either is missing the test is skipped, not failed.
    if (::geteuid() != 0 || status("command -v setpriv >/dev/null", m_folder) != 0) {
        GTEST_SKIP() << "an ordinary user and another user's file need root and setpriv here";
    }
    // Open to everyone with the sticky bit, as /tmp is: any user may create files here, but may
    // not rename over or delete one that belongs to another.
    fs::permissions(m_folder, fs::perms(01777));
    fs::permissions(m_folder / "famille.ged", fs::perms(0644));
    std::ofstream(m_folder / "cible.ged") << "un ancien fichier\n";
    // The target now belongs to user 4242, while the tool will run as 65534. Mode 0666, set next,
    // lets that user write the content without owning the file.
    ASSERT_EQ(::chown((m_folder / "cible.ged").c_str(), 4242, 4242), 0);
    fs::permissions(m_folder / "cible.ged", fs::perms(0666));
    const fs::path errors = m_folder / "erreurs";
    // The shell is still root when it opens the error file, and the tool inherits the open
    // descriptor, so its user needs no right to create that file.
    ASSERT_EQ(status("setpriv --reuid=65534 --regid=65534 --clear-groups \"$Q\" -q famille.ged -o cible.ged 2> '" +
                         errors.string() + "'",
                     m_folder),
              0)
        << readFile(errors);
    // An exact comparison: under -q this message must appear, and it must be the only one.
    EXPECT_EQ(readFile(errors),
              "quintolane-cli : écrit sur place : « cible.ged » n'a pas pu être remplacé d'un coup (un nouveau "
              "fichier n'aurait pas gardé son propriétaire et son groupe).\n");
    EXPECT_EQ(readFile(m_folder / "cible.ged"), m_expected);
    struct stat after {};
    ASSERT_EQ(::stat((m_folder / "cible.ged").c_str(), &after), 0);
    // Owner and mode are those set above. A new file moved into place would belong to user 65534,
    // so they show that the old file itself was written.
    EXPECT_EQ(after.st_uid, 4242U);
    EXPECT_EQ(after.st_mode & 07777, 0666U);
}
#endif

TEST_F(CliTest, StandardOutputCarriesOnlyTheResult) {
    const Outcome outcome = run("-o - famille.ged", m_folder);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, m_expected);
    EXPECT_NE(outcome.err.find("lignes traitées"), std::string::npos);
}

TEST_F(CliTest, DryRunReportsAndWritesNothing) {
    const Outcome outcome = run("--dry-run --report famille.ged", m_folder);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(fileCount(), 2U);  // the two copies of the source
    // The report goes to standard error, while the list of --changes in the next test goes to
    // standard output.
    EXPECT_NE(outcome.err.find("lignes NAME utilisées : 3"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("lignes GIVN réécrites : 3"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("ligne 18 : pas de prénom"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("ligne 26 : une seule partie"), std::string::npos) << outcome.err;
}

TEST_F(CliTest, ChangesListEveryRewrittenLineEvenOnADryRun) {
    const Outcome outcome = run("-n --changes famille.ged", m_folder);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(fileCount(), 2U);  // the two copies of the source
    EXPECT_NE(outcome.out.find("ligne 6 : 2 GIVN Jean Pierre → 2 GIVN Dupont\n"), std::string::npos) << outcome.out;
    // The blank after "Marie" is meant: the text before the surname's first slash is taken as it
    // stands, including the blank that separates the two.
    EXPECT_NE(outcome.out.find("ligne 14 : 2 SURN Martin → 2 SURN Marie \n"), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.out.find("ligne 19 :"), std::string::npos) << "a line left as it was is listed";
}

// The lines of `text` that --changes and --review write for a rewritten line, without their
// indentation.
std::vector<std::string> changeLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos && line.compare(start, 6, "ligne ") == 0 &&
            line.find(" → ") != std::string::npos) {
            lines.push_back(line.substr(start));
        }
    }
    return lines;
}

TEST_F(CliTest, ReviewShowsEachPersonWithTheLinesThatChangesLists) {
    const Outcome changes = run("-n --changes famille.ged", m_folder);
    const Outcome review = run("-n --review famille.ged", m_folder);
    EXPECT_EQ(review.status, 0) << review.err;
    EXPECT_EQ(changeLines(review.out), changeLines(changes.out));
    // Two empty lists would also be equal, so the number of changes is checked as well.
    EXPECT_EQ(changeLines(review.out).size(), 6U);
    EXPECT_NE(review.out.find("Personnes dont des lignes changent : 3\n  @I1@\n    ligne 5 : 1 NAME Jean Pierre "
                              "/Dupont/\n    ligne 6 : 2 GIVN Jean Pierre → 2 GIVN Dupont\n"),
              std::string::npos)
        << review.out;
    EXPECT_EQ(review.out.find("@I3@"), std::string::npos) << "a person whose lines stay is listed";

    // The table alone on standard output, for a spreadsheet.
    const Outcome table = run("-n --review=tsv famille.ged", m_folder);
    // The inner find gives the end of the header and the outer one the end of the first row, so
    // the substring is exactly those two lines with their line ends.
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(table.out.substr(0, table.out.find('\n', table.out.find('\n') + 1) + 1),
              "identifiant\tligne\tétiquette\tavant\taprès\n@I1@\t6\tGIVN\tJean Pierre\tDupont\n");
    // One header and the six changes of the source. Any message mixed into the table would raise
    // the count.
    EXPECT_EQ(std::count(table.out.begin(), table.out.end(), '\n'), 7);
    EXPECT_NE(table.err.find("lignes traitées"), std::string::npos) << table.err;
}

// --only and --skip of the same persons share the records out: each is changed by one of the two
// runs and left as it is by the other; identifiers are written with their "@" or without, on the
// command line or in a list.
TEST_F(CliTest, OnlyAndSkipChangeComplementaryRecords) {
    // The list exercises what the reader must put up with: a line of comment only, a comment after
    // an identifier, an empty line, leading blanks, a tab, and identifiers with and without "@".
    // It names I2 and I4.
    std::ofstream(m_folder / "liste.txt") << "# vérifiées\n@I2@  # Marie\n\n  I4\t# Anne\n";
    const std::string source = readFile(m_folder / "famille.ged");
    // Three ways of naming the same two persons. The last one splits them between the option and
    // the list, so the two sources have to add up.
    for (const std::string only : {"--only @I2@,I4", "--only-from liste.txt", "--only I2 --only-from liste.txt"}) {
        ASSERT_EQ(run(only + " famille.ged -o seules.ged", m_folder).status, 0) << only;
        ASSERT_EQ(run("--skip I2,@I4@ famille.ged -o autres.ged", m_folder).status, 0);
        const std::string someChanged = readFile(m_folder / "seules.ged");
        const std::string othersChanged = readFile(m_folder / "autres.ged");
        // Four texts are read in step, line by line: the source, the full swap, the run with
        // --only and the run with --skip. This works because the swap rewrites lines without
        // adding or removing any.
        std::istringstream lines(source);
        std::istringstream expected(m_expected);
        std::istringstream some(someChanged);
        std::istringstream others(othersChanged);
        std::string record;
        std::size_t rewritten = 0;
        for (std::string line, swapped, first, second; std::getline(lines, line);) {
            std::getline(expected, swapped);
            std::getline(some, first);
            std::getline(others, second);
            // Remembers the latest line of level 0, so that a NAME or GIVN line further down is
            // judged by the record it belongs to.
            record = line.starts_with("0 ") ? line : record;
            const bool chosen = record == "0 @I2@ INDI" || record == "0 @I4@ INDI";
            // The source has LF line ends and the result CRLF. As getline leaves the CR in place,
            // an unchanged line reads as the source line plus "\r".
            EXPECT_EQ(first, (chosen ? swapped : line + "\r")) << only << " : " << line;
            EXPECT_EQ(second, (chosen ? line + "\r" : swapped)) << only << " : " << line;
            rewritten += swapped == line + "\r" ? 0 : 1;
        }
        // Makes sure that the comparison covered real changes; with no rewritten line the two runs
        // would agree trivially.
        EXPECT_EQ(rewritten, 6U);
    }
}

TEST_F(CliTest, IdentifiersThatNoRecordHasAreWarnedAbout) {
    // The two --only options add up, and I9 is given without its "@" though the warning shows it
    // with them. Unknown identifiers do not fail the run: the status is 0 and @I1@, which exists,
    // is still changed without a warning.
    const Outcome outcome = run("--only I9,@I1@ --only @F1@ famille.ged -o resultat.ged", m_folder);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.err.find("attention : « famille.ged » : aucune fiche n'a l'identifiant @I9@."), std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find("aucune fiche n'a l'identifiant @F1@."), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.find("@I1@"), std::string::npos) << outcome.err;
    EXPECT_NE(readFile(m_folder / "resultat.ged").find("2 GIVN Dupont\r\n"), std::string::npos);
}

TEST_F(CliTest, ReportSetsApartTheNameLinesThatAreNotPersonalNames) {
    std::ofstream(m_folder / "sept.ged", std::ios::binary)
        << "0 HEAD\n1 SOUR X\n2 NAME Logiciel X\n0 @I1@ INDI\n1 NAME /Kovacs/ Adam\n1 NAME Jean /Dupont/\n"
           "2 TRAN Iohannes /Dupontius/\n3 GIVN x\n0 TRLR\n";
    const Outcome outcome = run("-n -q --report sept.ged", m_folder);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.err.find("noms traduits (TRAN, ROMN, FONE) utilisés : 1"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("lignes NAME non utilisées : 1\n    ligne 5 : nom de famille en premier"),
              std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find("qui ne sont pas des noms de personnes : 1\n    ligne 3 : 2 NAME Logiciel X"),
              std::string::npos)
        << outcome.err;
}

TEST_F(CliTest, EchoedLinesNeverSendControlCharactersToTheTerminal) {
    // The first name holds an escape sequence that would set a terminal's title, and the other one
    // that would clear the screen. The first reaches the output through --changes, the second,
    // which has no surname between slashes, through --report.
    std::ofstream(m_folder / "echap.ged", std::ios::binary)
        << "0 @I1@ INDI\n1 NAME Jean\x1b]0;titre\x07 /Dupont/\n2 SURN x\n1 NAME \x1b[2J x\n";
    const Outcome outcome = run("-n --changes --report echap.ged", m_folder);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ((outcome.out + outcome.err).find('\x1b'), std::string::npos) << outcome.out << outcome.err;
    // The escaped text is that of the rewritten SURN line, so the escaping applies to the new
    // value as well as to lines quoted from the source.
    EXPECT_NE(outcome.out.find("2 SURN Jean\\x1b]0;titre\\x07 "), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.err.find("1 NAME \\x1b[2J x"), std::string::npos) << outcome.err;
}

#ifndef _WIN32
TEST_F(CliTest, EchoedLinesShowDirectionControlsAsEscapesOnAUtf8Terminal) {
    // The bytes are U+202E, which forces right-to-left display, and U+2067, which opens a
    // right-to-left isolate. Either could make a line on the terminal read differently from what
    // the file holds.
    std::ofstream(m_folder / "bidi.ged", std::ios::binary)
        << "0 @I1@ INDI\n1 NAME Jean\xE2\x80\xAE nasreveR /Dupont/\n2 SURN x\n1 NAME \xE2\x81\xA7x\n";
    // The setting before $Q overrides the LC_ALL=C that status() exports, for this one command.
    // Both streams go to the same file, so the checks below cover them together.
    ASSERT_EQ(status("LC_ALL=C.UTF-8 $Q -n --changes --report bidi.ged > sortie 2>&1", m_folder), 0);
    const std::string shown = readFile(m_folder / "sortie");
    EXPECT_NE(shown.find("2 SURN Jean\\u202e nasreveR "), std::string::npos) << shown;
    EXPECT_NE(shown.find("1 NAME \\u2067x"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("\xE2\x80\xAE"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("\xE2\x81\xA7"), std::string::npos) << shown;
}

// Windows allows no control character in a file name.
TEST_F(CliTest, FileNamesNeverSendControlCharactersToTheTerminal) {
    // A name with an escape sequence, in the messages of a saved run and of a failed one.
    const std::string name = "a\x1b[31mrouge.ged";
    fs::copy_file(m_folder / "famille.ged", m_folder / name);
    // An empty file, which the tool refuses, so that the odd name also passes through an error
    // message.
    std::ofstream(m_folder / ("vide" + name), std::ios::binary);
    const Outcome outcome = run(std::vector<std::string>{"-d", ".", name, "vide" + name}, m_folder);
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_EQ((outcome.out + outcome.err).find('\x1b'), std::string::npos) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("a\\x1b[31mrouge.ged : "), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.err.find("videa\\x1b[31mrouge.ged"), std::string::npos) << outcome.err;
}

#endif

// The files are not "nul.ged", which Windows takes for its null device.
TEST_F(CliTest, WarnsOfNulBytesThatPadTheEnd) {
    // The length is given because a string built from the literal alone would end at the first
    // NUL. The two lines take 7 + 9 = 16 bytes, so the padding starts at byte 16, the number in
    // the warning.
    std::ofstream(m_folder / "octet-nul.ged", std::ios::binary) << std::string("0 HEAD\n1 NOTE a\n\0\0\0\0", 20);
    const Outcome outcome = run("-q octet-nul.ged -o x.ged", m_folder);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.err.find("« octet-nul.ged » : le texte s'arrête à l'octet 16 ; les caractères NUL"),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(readFile(m_folder / "x.ged"), "0 HEAD\r\n1 NOTE a\r\n");
}

TEST_F(CliTest, RefusesANulByteBeforeTheEnd) {
    std::ofstream(m_folder / "octet-nul.ged", std::ios::binary) << std::string("0 HEAD\n1 NOTE a\0b\n0 TRLR\n", 23);
    // The same file by name and through standard input, which have to be refused alike.
    for (const std::string input : {"octet-nul.ged", "- < octet-nul.ged"}) {
        const Outcome outcome = run("-o x.ged " + input, m_folder);
        EXPECT_EQ(outcome.status, 1) << input;
        EXPECT_NE(outcome.err.find("contient un caractère NUL à l'octet 15 (ligne 2) : ce n'est pas un fichier texte "
                                   "complet ; rien n'a été écrit"),
                  std::string::npos)
            << outcome.err;
        EXPECT_FALSE(fs::exists(m_folder / "x.ged")) << input;
    }
}

TEST_F(CliTest, GedzipArchiveGivesAnArchive) {
    const std::string text = readFile(m_folder / "famille.ged");
    ziptest::writeArchive(m_folder / "famille.gdz",
                          {ziptest::entry("gedcom.ged", text), ziptest::entry("photo.jpg", "\xFF\xD8 une photo")});
    Outcome outcome = run("famille.gdz", m_folder);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // The checks sit inside a loop over the folder, which would pass without checking anything if
    // no archive were there; the count afterwards rules that out.
    std::size_t archives = 0;
    for (const auto& entry : fs::directory_iterator(m_folder)) {
        const std::string name = pathText(entry.path().filename());
        if (name.rfind("GED_", 0) == 0 && entry.path().extension() == ".gdz") {
            ++archives;
            EXPECT_NE(outcome.out.find("Fichier enregistré : " + pathText(entry.path())), std::string::npos)
                << outcome.out;
            const std::vector<ziptest::StoredEntry> stored = ziptest::readArchive(entry.path());
            ASSERT_EQ(stored.size(), 2U);
            EXPECT_EQ(stored[0].bytes, m_expected);
            // The photo's bytes are not valid UTF-8 and have to come through unchanged, as only
            // the GEDCOM text is rewritten.
            EXPECT_EQ(stored[1].bytes, "\xFF\xD8 une photo");
        }
    }
    EXPECT_EQ(archives, 1U);

    // A valid ZIP without gedcom.ged. It is refused with status 1, and no output file may appear.
    ziptest::writeArchive(m_folder / "photos.zip", {ziptest::entry("photo.jpg", "x")});
    outcome = run("photos.zip -o y.gdz", m_folder);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("ce n'est pas une archive GEDZIP"), std::string::npos) << outcome.err;
    EXPECT_FALSE(fs::exists(m_folder / "y.gdz"));
}

// Every way an archive can come and go: it is read whole and written whole, from standard input
// and to standard output, and on POSIX through a pipe and a FIFO too.
TEST_F(CliTest, ArchiveInAndOutThroughFilesAndPipes) {
    const std::string text = readFile(m_folder / "famille.ged");
    ziptest::writeArchive(m_folder / "famille.gdz",
                          {ziptest::entry("gedcom.ged", text), ziptest::entry("photo.jpg", "\xFF\xD8 une photo")});
    // Reads sortie.gdz, so each way must leave its archive under that name. A failed ASSERT leaves
    // only this lambda; the test itself goes on.
    const auto check = [this](const std::string& way) {
        const std::vector<ziptest::StoredEntry> stored = ziptest::readArchive(m_folder / "sortie.gdz");
        ASSERT_EQ(stored.size(), 2U) << way;
        EXPECT_EQ(stored[0].bytes, m_expected) << way;
        EXPECT_EQ(stored[1].bytes, "\xFF\xD8 une photo") << way;
    };
    Outcome outcome = run("-q -o sortie.gdz - < famille.gdz", m_folder);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    check("standard input");
    fs::remove(m_folder / "sortie.gdz");
    outcome = run("-q famille.gdz -o -", m_folder);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // Written in binary, as the captured output is an archive in which a changed line end would do
    // damage.
    std::ofstream(m_folder / "sortie.gdz", std::ios::binary) << outcome.out;
    check("standard output");
#ifndef _WIN32
    struct Way {
        const char* commandLine;
        const char* result;
    };
    for (const Way way : {Way{"cat famille.gdz | $Q -q -o sortie.gdz -", "sortie.gdz"},
                          Way{"$Q -q famille.gdz -o - > sortie.gdz", "sortie.gdz"},
                          Way{"cat famille.gdz | $Q -q -o - - | cat > sortie.gdz", "sortie.gdz"},
                          Way{"mkfifo tube && (cat famille.gdz > tube &) && $Q -q tube -o sortie.gdz", "sortie.gdz"}}) {
        // mkfifo fails on a name that exists, and an archive from the previous way would satisfy
        // check(); removing a file that is not there does no harm. In the third way the status is
        // that of the last cat, so there it is check() that judges the tool.
        fs::remove(m_folder / "tube");
        fs::remove(m_folder / way.result);
        ASSERT_EQ(status(way.commandLine, m_folder), 0) << way.commandLine;
        check(way.commandLine);
    }
#endif
    // A dry run takes the text out and builds no archive.
    const Outcome dry = run("-n famille.gdz", m_folder);
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_NE(dry.out.find("Essai à blanc : aucun fichier écrit."), std::string::npos) << dry.out;
}

#ifndef _WIN32
// Other programs read the comments of the result as those of the source: unzip and Python's
// zipfile, byte for byte, in Latin-1.
TEST_F(CliTest, ArchiveCommentsReadTheSameInOtherPrograms) {
    const std::string comment = "Arbre de la famille Andr\xE9, \xA9 1999";
    // Built from raw parts so that the comments hold bytes that are not UTF-8: E9 and A9 are "é"
    // and "©" in Latin-1. One comment belongs to the archive and one to an entry, and both must
    // survive the rewriting.
    std::ofstream(m_folder / "famille.gdz", std::ios::binary) << ziptest::rawArchive(
        ziptest::RawArchive({ziptest::raw("gedcom.ged", readFile(m_folder / "famille.ged")).deflated(),
                             ziptest::raw("photo.jpg", "\xFF\xD8 une photo").withComment("mari\xE9s en 1923")},
                            comment));
    ASSERT_EQ(run("-q famille.gdz -o sortie.gdz", m_folder).status, 0);
    ASSERT_EQ(status("unzip -qz sortie.gdz > commentaire-unzip", m_folder), 0);
    // unzip ends the comment with a line break of its own, which is not part of the archive.
    EXPECT_EQ(readFile(m_folder / "commentaire-unzip"), comment + "\n");
    // Writes through sys.stdout.buffer, because print would encode text and the comments have to
    // be compared as raw bytes. The "|" marks divide archive comment, entry comment and text.
    ASSERT_EQ(status("python3 -c 'import sys, zipfile; a = zipfile.ZipFile(\"sortie.gdz\"); "
                     "sys.stdout.buffer.write(a.comment + b\"|\" + a.getinfo(\"photo.jpg\").comment + b\"|\" + "
                     "a.read(\"gedcom.ged\"))' > lu-par-python",
                     m_folder),
              0);
    EXPECT_EQ(readFile(m_folder / "lu-par-python"), comment + "|mari\xE9s en 1923|" + m_expected);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC announces its sanitizers with these macros, Clang through __has_feature. That test needs an
// #if of its own inside the branch, since a compiler without __has_feature could not parse it on
// the same line.
#define QUINTOLANE_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUINTOLANE_UNDER_SANITIZER 1
#endif
#endif

// The peak of the anonymous memory (what is neither a mapped file nor shared) of the tool run with
// `arguments` in `folder`, read from /proc every millisecond while it runs; its exit status too.
std::pair<std::size_t, int> peakAnonymousKiB(const std::vector<std::string>& arguments, const fs::path& folder) {
    const pid_t child = ::fork();
    if (child == 0) {
        // execv wants pointers to non-const characters but does not change them, hence the casts.
        // The strings stay alive until the new program replaces this one, and the list must end
        // with a null pointer.
        std::vector<char*> argv{const_cast<char*>(kTool.c_str())};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        if (::chdir(folder.c_str()) == 0) {
            ::execv(kTool.c_str(), argv.data());
        }
        ::_exit(127);
    }
    std::size_t peak = 0;
    int raw = 0;
    // With WNOHANG, waitpid gives 0 while the child runs. On the call that sees it end, it returns
    // the child's number and fills in raw, which ends the loop.
    while (::waitpid(child, &raw, WNOHANG) == 0) {
        std::ifstream status("/proc/" + std::to_string(child) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("RssAnon:", 0) == 0) {
                // The eight characters of "RssAnon:" are cut off; stoul then skips the blanks
                // before the number and stops at the unit after it.
                peak = std::max<std::size_t>(peak, std::stoul(line.substr(8)));
            }
        }
        ::usleep(1000);
    }
    return {peak, WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
}

// An archive of a few MiB whose text is hundreds of MiB: the tool's memory stays where it is for
// a small file, since the text goes through the disk.
TEST_F(CliTest, ArchiveBombRunsInBoundedMemory) {
#ifdef QUINTOLANE_UNDER_SANITIZER
    GTEST_SKIP() << "the sanitizers' own memory hides the run's";
#endif
    std::string text = "0 HEAD\r\n";
    const std::string record = "0 @I1@ INDI\r\n1 NAME Jean /Dupont/\r\n2 GIVN Jean\r\n2 SURN Dupont\r\n";
    // Repeats one record until the text reaches 192 MiB. Such repetition deflates to very little,
    // which is what makes the archive small and its content large.
    while (text.size() < (std::size_t{192} << 20)) {
        text += record;
    }
    text += "0 TRLR\r\n";
    std::ofstream(m_folder / "bombe.gdz", std::ios::binary)
        << ziptest::rawArchive(ziptest::RawArchive({ziptest::raw("gedcom.ged", text).deflated()}));
    // Swapping with an empty string really frees the memory, where clear() would keep it. It has
    // to happen before the fork: until execv, the child shares the test's pages, and they would
    // count as its own anonymous memory.
    std::string().swap(text);
    const auto [peakKiB, exitStatus] = peakAnonymousKiB({"-q", "bombe.gdz", "-o", "sortie.gdz"}, m_folder);
    EXPECT_EQ(exitStatus, 0);
    // The limit is 64 MiB, a third of the text, so a tool that held the whole text in memory would
    // go over it.
    EXPECT_LT(peakKiB, 64U * 1024U) << "KiB of anonymous memory";
    EXPECT_EQ(ziptest::readArchive(m_folder / "sortie.gdz").size(), 1U);
}

#endif

TEST_F(CliTest, QuietPrintsNothing) {
    const Outcome outcome = run("-q famille.ged -o x.ged", m_folder);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out + outcome.err, "");
}

TEST_F(CliTest, VersionComesFromTheProject) {
    const Outcome outcome = run("--version", m_folder);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, std::string("quintolane-cli ") + QUINTOLANE_VERSION + "\n");
}

// The rows keep two failures apart: 2 for a command line that is incomplete, contradictory or not
// understood, and 1 for one that is in order but meets a file or folder it cannot use.
struct ExitCase {
    const char* name;
    const char* arguments;
    int status;
    const char* message;
};

class CliExit : public CliTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(CliExit, SaysWhatWentWrong) {
    const Outcome outcome = run(GetParam().arguments, m_folder);
    EXPECT_EQ(outcome.status, GetParam().status);
    EXPECT_NE(outcome.err.find(GetParam().message), std::string::npos) << outcome.err;
    // Checked for every row, and it matters most for output_over_the_input, where the target is
    // the source under another spelling.
    EXPECT_EQ(readFile(m_folder / "famille.ged"), readFile(kFixtures / "famille.ged"));
}

// "-nx" must be taken apart, as n is known and only x is reported. In only_without_identifiers the
// quoted " , " arrives as one argument with no identifier in it. list_of_two_words_a_line uses the
// GEDCOM file itself as a list, whose first line has more than one word.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliExit,
    ::testing::Values(
        ExitCase{"missing_input", "absent.ged", 1, "« absent.ged »"},
        ExitCase{"output_into_a_missing_folder", "famille.ged -o nulle/part.ged", 1, "nulle/part.ged"},
        ExitCase{"output_over_the_input", "famille.ged -o ./famille.ged", 2, "fichier source lui-même"},
        ExitCase{"no_input", "", 2, "aucun fichier source"},
        ExitCase{"output_for_two_inputs", "-o x.ged famille.ged famille.ged", 2, "un seul fichier source"},
        ExitCase{"output_and_output_folder", "-o x.ged -d . famille.ged", 2, "s'excluent"},
        ExitCase{"standard_input_twice", "- - < famille.ged", 2, "qu'une fois"},
        ExitCase{"unknown_option", "--vite famille.ged", 2, "option inconnue : --vite"},
        ExitCase{"unknown_short_option_in_a_bundle", "-nx famille.ged", 2, "option inconnue : -x"},
        ExitCase{"ambiguous_prefix", "--out x.ged famille.ged", 2, "option ambiguë : --out"},
        ExitCase{"value_for_an_option_without_one", "--report=oui famille.ged", 2,
                 "l'option --report ne prend pas de valeur"},
        ExitCase{"output_without_path", "famille.ged -o", 2, "l'option -o attend un chemin"},
        ExitCase{"long_output_without_path", "famille.ged --output", 2, "l'option --output attend un chemin"},
        ExitCase{"output_folder_without_folder", "famille.ged -d", 2, "attend un dossier"},
        ExitCase{"missing_output_folder", "-d absent famille.ged", 1, "« absent » n'existe pas"},
        ExitCase{"read_only_output", "famille.ged -o famille-ro.ged", 1, "protégé en écriture"},
        ExitCase{"only_and_skip", "--only I1 --skip-from famille.ged famille.ged", 2, "s'excluent"},
        ExitCase{"only_without_identifiers", "--only ' , ' famille.ged", 2, "attend au moins un identifiant"},
        ExitCase{"review_in_an_unknown_form", "--review=csv famille.ged", 2, "que la valeur « tsv »"},
        ExitCase{"missing_list", "--skip-from absente.txt famille.ged", 1,
                 "Impossible d'ouvrir la liste « absente.txt »"},
        ExitCase{"list_of_two_words_a_line", "--only-from famille.ged famille.ged", 1, "a plus d'un mot à la ligne 1"}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

#ifndef _WIN32
// The reasons the system gives are French under LANG=C too: the C library's own when a French
// locale is installed (those compiled for the tests), the tool's own when none is.
struct ReasonCase {
    const char* name;
    bool withFrenchLocale;
};

class CliReasons : public CliTest, public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(CliReasons, AreFrenchUnderTheCLocale) {
    // No locale at all where the C library is told to look, or the French one of the tests.
    const fs::path noLocales = m_folder / "aucune";
    // An empty folder: with LOCPATH pointing at it, the C library finds no French locale even on a
    // machine that has one installed.
    fs::create_directory(noLocales);
    const fs::path locales = GetParam().withFrenchLocale ? kLocales : noLocales;
    fs::create_directory(m_folder / "dossier");
    const fs::path errors = m_folder / "erreurs";
    for (const char* language : {"LANG=C", "LANG=C.UTF-8"}) {
        // status() exports LC_ALL, which would outrank LANG, and LC_MESSAGES and LANGUAGE could
        // also decide the language; they are unset so that LANG alone counts. The two inputs give
        // two different system errors, a missing file and a folder read as a file.
        const std::string command = "unset LC_ALL LC_MESSAGES LANGUAGE; LOCPATH='" + locales.string() + "' " +
                                    std::string(language) + " \"$Q\" absent.ged dossier 2> '" + errors.string() + "'";
        EXPECT_EQ(status(command, m_folder), 1);
        const std::string said = readFile(errors);
        EXPECT_NE(said.find("Impossible d'ouvrir le fichier « absent.ged » : "), std::string::npos) << said;
        EXPECT_NE(said.find("Impossible de lire le fichier « dossier » : "), std::string::npos) << said;
        EXPECT_EQ(said.find("No such file"), std::string::npos) << said;
        EXPECT_EQ(said.find("Is a directory"), std::string::npos) << said;
        // The tool's own words are those used when, and only when, no French locale is there.
        const bool ownWords = said.find(std::string(quintolane::ownFrenchErrorText(ENOENT))) != std::string::npos;
        // Checks both directions: the tool's own wording has to appear without the French locale,
        // and has to stay away when the C library can supply its own.
        EXPECT_EQ(ownWords, !GetParam().withFrenchLocale) << said;
    }
}

INSTANTIATE_TEST_SUITE_P(Cli, CliReasons,
                         ::testing::Values(ReasonCase{"without_a_french_locale", false},
                                           ReasonCase{"with_a_french_locale", true}),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });
#endif

TEST_F(CliTest, HelpIsFrench) {
    const Outcome outcome = run("--help", m_folder);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.out.find("Utilisation : quintolane-cli"), std::string::npos);
}

// Names in any script, on Windows too, where main()'s arguments and std::filesystem's narrow
// strings go through the ANSI code page: "Łódź.ged" would become "Lódz.ged", "家谱.ged" "??.ged".
TEST_F(CliTest, NamesInAnyScriptAreOpenedSavedAndShown) {
    // Split into two literals because "d" is a hexadecimal digit: written together, "\xB3d" would
    // be read as a single escape.
    const std::string polish =
        "\xC5\x81\xC3\xB3"
        "d\xC5\xBA.ged";                                     // Łódź.ged
    const std::string chinese = "\xE5\xAE\xB6\xE8\xB0\xB1";  // 家谱
    const std::string folder = "r\xC3\xA9sultats";           // résultats
    const std::string kUtf8 = "C.UTF-8";                     // a terminal that shows them
    fs::copy_file(m_folder / "famille.ged", m_folder / pathFromText(polish));
    fs::copy_file(m_folder / "famille.ged", m_folder / pathFromText(chinese + ".ged"));
    fs::create_directory(m_folder / pathFromText(folder));

    // Two inputs with a folder for the results, so the messages must show the source names in
    // front and the folder's name in the saved path, all in their own script.
    Outcome outcome = run({"-d", folder, polish, chinese + ".ged"}, m_folder, {}, ".std", kUtf8);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find(polish + " : 28 lignes"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find(chinese + ".ged : Fichier enregistré : " + folder + kSeparator + "GED_"),
              std::string::npos)
        << outcome.out;
    EXPECT_EQ(filetest::entries(m_folder / pathFromText(folder)).size(), 2U);

    const std::string target = chinese + "-corrig\xC3\xA9.ged";
    outcome = run({"-q", polish, "-o", target}, m_folder, {}, ".std", kUtf8);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(readFile(m_folder / pathFromText(target)), m_expected);

    ziptest::writeArchive(m_folder / pathFromText(chinese + ".gdz"),
                          {ziptest::entry("gedcom.ged", readFile(m_folder / "famille.ged"))});
    outcome = run({"-q", chinese + ".gdz", "-o", chinese + "-2.gdz"}, m_folder, {}, ".std", kUtf8);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // at() throws on an archive without entries, which fails the test instead of reading past the
    // end.
    EXPECT_EQ(ziptest::readArchive(m_folder / pathFromText(chinese + "-2.gdz")).at(0).bytes, m_expected);

    outcome = run({"absent-" + polish}, m_folder, {}, ".std", kUtf8);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("« absent-" + polish + " »"), std::string::npos) << outcome.err;
}

#ifdef _WIN32
// As cmd.exe's "> NUL": the null device takes the result, and no file of that name appears.
TEST_F(CliTest, NullDeviceTakesTheResultAsARedirectionWould) {
    const Outcome outcome = run("famille.ged -o NUL", m_folder);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("Fichier enregistré : NUL"), std::string::npos) << outcome.out;
    // The two source copies and nothing more. The read-only one comes first because "-" sorts
    // before ".".
    EXPECT_EQ(filetest::entries(m_folder), (std::vector<std::string>{"famille-ro.ged", "famille.ged"}));
}

// cmd.exe and PowerShell leave wildcards to the program, which expands those of the file names
// alone: a value of -o stays what it is, and names no file.
TEST_F(CliTest, WildcardsOfFileNamesAreExpanded) {
    fs::create_directory(m_folder / "sortie");
    const Outcome outcome = run("-q -d sortie famille*.ged", m_folder);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(filetest::entries(m_folder / "sortie").size(), 2U);
    // "*" cannot be part of a Windows file name, so the unexpanded value fails with status 1. Had
    // it been expanded, it could have named one of the existing files, which the next two checks
    // show to be untouched.
    EXPECT_EQ(run("-q famille.ged -o *.ged", m_folder).status, 1);
    EXPECT_EQ(readFile(m_folder / "famille-ro.ged"), readFile(kFixtures / "famille.ged"));
    EXPECT_EQ(filetest::entries(m_folder), (std::vector<std::string>{"famille-ro.ged", "famille.ged", "sortie"}));
}
#endif

}  // namespace
