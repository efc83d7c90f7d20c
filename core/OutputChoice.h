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

    // What a stamped result does when a file of its name exists already: Replace puts the new one
    // in its place; AddNumber keeps it and adds "-2", "-3"… before ".ged", claiming the name in one
    // step, so that two runs of one second, in one process or in two at once, never take the same
    // one. The window and the command-line tool both keep what is there.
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
