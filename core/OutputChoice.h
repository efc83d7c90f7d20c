#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace quintolane {

// Where the result of a run goes.
struct OutputChoice {
    enum class Kind : std::uint8_t {
        StampedInFolder,  // "GED" + time stamp + ".ged" in `path`, a folder
        File,             // exactly `path` (see OutputTarget: a file is replaced, a pipe or device written)
        StandardOutput,   // the process's standard output
        Nothing,          // a dry run: the result is made and thrown away
    };

    // What a stamped result does when a file of its name exists already. The window replaces it,
    // so two runs that end in the same second leave the second one's result; the command-line
    // tool, which is run in loops, keeps it and adds "-2", "-3"… before ".ged".
    enum class WhenNameTaken : std::uint8_t { Replace, AddNumber };

    Kind kind = Kind::StampedInFolder;
    std::filesystem::path path;
    WhenNameTaken whenNameTaken = WhenNameTaken::Replace;

    [[nodiscard]] static OutputChoice stampedIn(std::filesystem::path folder,
                                                WhenNameTaken whenNameTaken = WhenNameTaken::Replace) {
        return {Kind::StampedInFolder, std::move(folder), whenNameTaken};
    }
    [[nodiscard]] static OutputChoice file(std::filesystem::path target) { return {Kind::File, std::move(target)}; }
    [[nodiscard]] static OutputChoice standardOutput() { return {Kind::StandardOutput, {}}; }
    [[nodiscard]] static OutputChoice nothing() { return {Kind::Nothing, {}}; }
};

// The name of a stamped result: "GED" + stamp + ".ged", and from the second try on "-2", "-3"…
// before ".ged"; an archive has ".gdz" in place of ".ged".
[[nodiscard]] std::string stampedFileName(std::string_view stamp, unsigned attempt = 1,
                                          std::string_view extension = ".ged");

}  // namespace quintolane
