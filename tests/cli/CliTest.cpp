// Runs the command-line tool as a user would and looks at its exit status, output and files.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "config/QuintolaneVersion.h"
#include "tests/gedzip/ZipTestSupport.h"

namespace {

namespace fs = std::filesystem;

const fs::path kTool = QUINTOLANE_CLI_PATH;
const fs::path kFixtures = QUINTOLANE_FIXTURES_DIR;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readFile(const fs::path& path) {
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

// Runs the tool in `folder` through the shell, with a C locale so that figures are predictable.
Outcome run(const std::string& arguments, const fs::path& folder) {
    const fs::path out = folder / ".stdout";
    const fs::path err = folder / ".stderr";
    const std::string command = "cd '" + folder.string() + "' && LC_ALL=C '" + kTool.string() + "' " + arguments +
                                " > '" + out.string() + "' 2> '" + err.string() + "'";
    const int raw = std::system(command.c_str());
    Outcome outcome;
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.out = readFile(out);
    outcome.err = readFile(err);
    fs::remove(out);
    fs::remove(err);
    return outcome;
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quintolane-cli-XXXXXX").string();
        m_folder = ::mkdtemp(pattern.data());
        fs::copy_file(kFixtures / "famille.ged", m_folder / "famille.ged");
    }
    void TearDown() override { fs::remove_all(m_folder); }

    [[nodiscard]] std::size_t fileCount() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()));
    }

    fs::path m_folder;
    const std::string m_expected = readFile(kFixtures / "famille-attendu.ged");
};

TEST_F(CliTest, WritesTheSwappedFileByteForByte) {
    const Outcome outcome = run("famille.ged -o resultat.ged", m_folder);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(readFile(m_folder / "resultat.ged"), m_expected);
    EXPECT_NE(outcome.out.find("28 lignes traitées en 00:00:0"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("Fichier enregistré : resultat.ged"), std::string::npos) << outcome.out;
    EXPECT_EQ(readFile(m_folder / "famille.ged"), readFile(kFixtures / "famille.ged"));
}

TEST_F(CliTest, WithoutOutputSavesUnderTheStampInTheCurrentFolder) {
    const Outcome outcome = run("famille.ged", m_folder);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    std::size_t stamped = 0;
    for (const auto& entry : fs::directory_iterator(m_folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("GED_", 0) == 0 && name.size() == std::string("GED_dd-mm-yy_hh-mm-ss.ged").size()) {
            ++stamped;
            EXPECT_EQ(readFile(entry.path()), m_expected);
        }
    }
    EXPECT_EQ(stamped, 1U);
}

TEST_F(CliTest, StandardOutputCarriesOnlyTheResult) {
    const Outcome outcome = run("-o - famille.ged", m_folder);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, m_expected);
    EXPECT_NE(outcome.err.find("lignes traitées"), std::string::npos);
}

TEST_F(CliTest, DryRunReportsAndWritesNothing) {
    const Outcome outcome = run("--dry-run --report famille.ged", m_folder);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(fileCount(), 1U);
    EXPECT_NE(outcome.err.find("lignes NAME utilisées : 3"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("lignes GIVN réécrites : 3"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("ligne 18 : pas de prénom"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("ligne 26 : une seule partie"), std::string::npos) << outcome.err;
}

TEST_F(CliTest, ChangesListEveryRewrittenLineEvenOnADryRun) {
    const Outcome outcome = run("-n --changes famille.ged", m_folder);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(fileCount(), 1U);
    EXPECT_NE(outcome.out.find("ligne 6 : 2 GIVN Jean Pierre → 2 GIVN Dupont\n"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("ligne 14 : 2 SURN Martin → 2 SURN Marie \n"), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.out.find("ligne 19 :"), std::string::npos) << "a line left as it was is listed";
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
    std::ofstream(m_folder / "echap.ged", std::ios::binary)
        << "0 @I1@ INDI\n1 NAME Jean\x1b]0;titre\x07 /Dupont/\n2 SURN x\n1 NAME \x1b[2J x\n";
    const Outcome outcome = run("-n --changes --report echap.ged", m_folder);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ((outcome.out + outcome.err).find('\x1b'), std::string::npos) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("2 SURN Jean\\x1b]0;titre\\x07 "), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.err.find("1 NAME \\x1b[2J x"), std::string::npos) << outcome.err;
}

TEST_F(CliTest, WarnsWhereANulByteEndedTheText) {
    std::ofstream(m_folder / "nul.ged", std::ios::binary) << std::string("0 HEAD\n1 NOTE a\0b\n0 TRLR\n", 23);
    const Outcome outcome = run("-q nul.ged -o x.ged", m_folder);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.err.find("« nul.ged » : un caractère NUL termine le texte après 15 octets"), std::string::npos)
        << outcome.err;
    EXPECT_EQ(readFile(m_folder / "x.ged"), "0 HEAD\r\n1 NOTE a\r\n");
}

TEST_F(CliTest, GedzipArchiveGivesAnArchive) {
    const std::string text = readFile(m_folder / "famille.ged");
    ziptest::writeArchive(m_folder / "famille.gdz",
                          {ziptest::entry("gedcom.ged", text), ziptest::entry("photo.jpg", "\xFF\xD8 une photo")});
    Outcome outcome = run("famille.gdz", m_folder);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    std::size_t archives = 0;
    for (const auto& entry : fs::directory_iterator(m_folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("GED_", 0) == 0 && entry.path().extension() == ".gdz") {
            ++archives;
            EXPECT_NE(outcome.out.find("Fichier enregistré : " + entry.path().string()), std::string::npos)
                << outcome.out;
            const std::vector<ziptest::StoredEntry> stored = ziptest::readArchive(entry.path());
            ASSERT_EQ(stored.size(), 2U);
            EXPECT_EQ(stored[0].bytes, m_expected);
            EXPECT_EQ(stored[1].bytes, "\xFF\xD8 une photo");
        }
    }
    EXPECT_EQ(archives, 1U);

    ziptest::writeArchive(m_folder / "photos.zip", {ziptest::entry("photo.jpg", "x")});
    outcome = run("photos.zip -o y.gdz", m_folder);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("ce n'est pas une archive GEDZIP"), std::string::npos) << outcome.err;
    EXPECT_FALSE(fs::exists(m_folder / "y.gdz"));
}

TEST_F(CliTest, QuietPrintsNothing) {
    const Outcome outcome = run("-q famille.ged -o x.ged", m_folder);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out + outcome.err, "");
}

TEST_F(CliTest, VersionComesFromTheProject) {
    const Outcome outcome = run("--version", m_folder);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, std::string("quintolane-cli ") + QUINTOLANE_VERSION + "\n");
    EXPECT_EQ(std::string(QUINTOLANE_VERSION), "1.0.1");
}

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
    EXPECT_EQ(readFile(m_folder / "famille.ged"), readFile(kFixtures / "famille.ged"));
}

INSTANTIATE_TEST_SUITE_P(
    Cli, CliExit,
    ::testing::Values(ExitCase{"missing_input", "absent.ged", 1, "« absent.ged »"},
                      ExitCase{"output_into_a_missing_folder", "famille.ged -o nulle/part.ged", 1, "nulle/part.ged"},
                      ExitCase{"output_over_the_input", "famille.ged -o ./famille.ged", 2, "fichier source lui-même"},
                      ExitCase{"no_input", "", 2, "aucun fichier source"},
                      ExitCase{"two_inputs", "a.ged b.ged", 2, "un seul fichier"},
                      ExitCase{"unknown_option", "--vite famille.ged", 2, "option inconnue"},
                      ExitCase{"output_without_path", "famille.ged -o", 2, "attend un chemin"}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

TEST_F(CliTest, HelpIsFrench) {
    const Outcome outcome = run("--help", m_folder);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.out.find("Utilisation : quintolane-cli"), std::string::npos);
}

}  // namespace
