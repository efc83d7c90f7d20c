// A source that another program changes while the run reads it: the run ends with a clear message
// and writes nothing, whether the file is cut short (its mapped pages vanish), grows, or is written
// over in place.
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/InterruptCleanup.h"
#include "core/NameSwapRun.h"
#include "core/QuintolaneError.h"
#include "tests/core/FileTestSupport.h"

namespace {

using namespace quintolane;
using filetest::entries;
using filetest::TemporaryFolder;
using filetest::writeFile;
namespace fs = std::filesystem;

// Changes the source once it is loaded, before the first line is processed.
class ChangingObserver : public RunObserver {
public:
    explicit ChangingObserver(std::function<void()> change) : m_change(std::move(change)) {}
    void loaded(std::uint64_t) override { m_change(); }

private:
    std::function<void()> m_change;
};

#ifndef _WIN32
void appendTo(const fs::path& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    (void)::write(fd, bytes.data(), bytes.size());
    ::close(fd);
}

void overwriteAt(const fs::path& path, off_t offset, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    (void)::pwrite(fd, bytes.data(), bytes.size(), offset);
    ::close(fd);
}

struct ChangeCase {
    const char* name;
    std::function<void(const fs::path& source)> change;
    PassOptions shape;
};

class SourceChangedDuringTheRun : public ::testing::TestWithParam<ChangeCase> {
protected:
    // A source cut short is told by the SIGBUS handler, which the programs install at start.
    static void SetUpTestSuite() { removeTemporaryFilesOnInterrupt(); }
};

TEST_P(SourceChangedDuringTheRun, EndsTheRunWithoutAResult) {
    TemporaryFolder folder;
    const fs::path source = folder.path() / "source.ged";
    std::string text;
    for (int i = 0; i < 100000; ++i) {
        text += "1 NAME Jean /Dupont/\n2 GIVN Jean\n";
    }
    writeFile(source, text);
    // Dated well in the past, so that a write made within the same clock tick still shows.
    fs::last_write_time(source, fs::last_write_time(source) - std::chrono::hours(24 * 365));
    ChangingObserver observer([&] { GetParam().change(source); });
    try {
        (void)runNameSwap(source, OutputChoice::stampedIn(folder.path()), observer, GetParam().shape);
        ADD_FAILURE() << "the run went through";
    } catch (const QuintolaneError& error) {
        EXPECT_NE(std::string(error.what()).find("le fichier source a changé pendant la lecture"), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find("source.ged"), std::string::npos) << error.what();
    }
    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"source.ged"});
}

const PassOptions kOneThread{1, 1U << 20};
const PassOptions kSmallParts{4, 4096};

INSTANTIATE_TEST_SUITE_P(
    Loading, SourceChangedDuringTheRun,
    ::testing::Values(
        ChangeCase{"emptied", [](const fs::path& source) { fs::resize_file(source, 0); }, kOneThread},
        ChangeCase{"emptied_under_parts", [](const fs::path& source) { fs::resize_file(source, 0); }, kSmallParts},
        ChangeCase{"cut_in_half", [](const fs::path& source) { fs::resize_file(source, fs::file_size(source) / 2); },
                   kSmallParts},
        ChangeCase{"grown", [](const fs::path& source) { appendTo(source, "0 TRLR\n"); }, kOneThread},
        ChangeCase{"written_over_in_place", [](const fs::path& source) { overwriteAt(source, 5, "NOTE"); },
                   kSmallParts}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

#else

// On Windows the source is opened so that others may read it but not write it: nothing can change
// it while the run reads it, and the run goes through.
TEST(SourceWhileRead, CannotBeWrittenByOthers) {
    TemporaryFolder folder;
    const fs::path source = folder.path() / "source.ged";
    const std::string text = "1 NAME Jean /Dupont/\n2 GIVN Jean\n";
    writeFile(source, text);
    bool refused = false;
    ChangingObserver observer([&] {
        std::ofstream writer(source, std::ios::binary | std::ios::app);
        refused = !writer.is_open();
    });
    const RunResult result = runNameSwap(source, OutputChoice::file(folder.path() / "resultat.ged"), observer);
    EXPECT_TRUE(refused);
    EXPECT_EQ(result.end, RunResult::End::Saved);
    EXPECT_EQ(filetest::readFile(source), text);
}
#endif

}  // namespace
