#include "cli/PosixLocale.h"

#include <langinfo.h>

namespace quintolane::cli {

LongTimeFormat longTimeFormatFromPattern(std::string_view pattern, std::string_view amPmPattern, std::string am,
                                         std::string pm) {
    if (pattern == "%r") {
        pattern = amPmPattern.empty() ? std::string_view("%I:%M:%S %p") : amPmPattern;
    }
    if (pattern == "%T" || pattern.empty()) {
        pattern = "%H:%M:%S";
    }

    LongTimeFormat format;
    format.amDesignator = std::move(am);
    format.pmDesignator = std::move(pm);

    // Position of the hour conversion's letter: the one after "%H", "%I", "%k" or "%l".
    std::size_t hour = std::string_view::npos;
    for (auto at = pattern.find('%'); at != std::string_view::npos && at + 1 < pattern.size();
         at = pattern.find('%', at + 2)) {
        if (std::string_view("HIkl").find(pattern[at + 1]) != std::string_view::npos) {
            hour = at + 1;
            break;
        }
    }
    if (hour != std::string_view::npos) {
        const char kind = pattern[hour];
        format.twelveHourClock = kind == 'I' || kind == 'l';
        format.twoDigitHours = kind == 'H' || kind == 'I';
        // The separator is what stands between the hour and the next conversion.
        const auto next = pattern.find('%', hour);
        if (next != std::string_view::npos && next > hour + 1) {
            format.separator = std::string(pattern.substr(hour + 1, next - hour - 1));
        }
    }
    auto designator = pattern.find("%p");
    if (designator == std::string_view::npos) {
        designator = pattern.find("%P");
    }
    if (format.twelveHourClock && designator != std::string_view::npos && hour != std::string_view::npos) {
        const std::size_t hourConversion = hour - 1;
        if (designator < hourConversion) {
            format.designatorFirst = true;
            format.designatorSpacing = std::string(pattern.substr(designator + 2, hourConversion - designator - 2));
        } else {
            const auto previous = pattern.rfind('%', designator - 1);
            format.designatorSpacing = std::string(pattern.substr(previous + 2, designator - previous - 2));
        }
    }
    return format;
}

LocaleFigures currentLocaleFigures() {
    LocaleFigures figures;
    figures.thousandsSeparator = nl_langinfo(THOUSEP);
    figures.longTime = longTimeFormatFromPattern(nl_langinfo(T_FMT), nl_langinfo(T_FMT_AMPM), nl_langinfo(AM_STR),
                                                 nl_langinfo(PM_STR));
    return figures;
}

}  // namespace quintolane::cli
