#pragma once

#include <string>

namespace quintolane {

// What the texts of a run take from the user's locale: the thousands separator of the line count
// and the time separator of the elapsed time. The window reads them from Qt's locale, the
// command-line tool from the C library's.
struct LocaleFigures {
    std::string thousandsSeparator;
    std::string timeSeparator = ":";
};

}  // namespace quintolane
