#pragma once

#include <string>

namespace quintolane {

// What formatDuration needs of the user's long time format.
struct LongTimeFormat {
    std::string separator = ":";
    bool twoDigitHours = true;
    bool twelveHourClock = false;
    std::string amDesignator = "AM";
    std::string pmDesignator = "PM";
    bool designatorFirst = false;  // "PM 1:02:03" rather than "1:02:03 PM"
    std::string designatorSpacing = " ";
};

// What the texts of a run take from the user's locale: the thousands separator of the line count
// and the long time format of the elapsed time. The window reads them from Qt's locale, the
// command-line tool from the C library's.
struct LocaleFigures {
    std::string thousandsSeparator;
    LongTimeFormat longTime;
};

}  // namespace quintolane
