/*
 * Writes numbers, durations and dates as text with plain arithmetic and fixed patterns. The
 * fileStamp overloads form a chain: the current time becomes a moment, the moment becomes local
 * date fields, and the overload taking those fields does the formatting.
 */
#include "core/TextHelpers.h"

#include <array>
#include <cstdio>

#include "core/platform/LocalTime.h"

namespace quintolane {

std::string groupThousands(std::int64_t number, std::string_view thousandsSeparator) {
    const bool negative = number < 0;
    // Work on the magnitude as unsigned so that the most negative value has a magnitude too.
    std::uint64_t magnitude = negative ? 0ULL - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    const std::string digits = std::to_string(magnitude);

    std::string result;
    result.reserve(digits.size() + (digits.size() / 3) * thousandsSeparator.size() + 1);
    if (negative) {
        result.push_back('-');
    }
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three, but not before the
        // first: 1234567 gets one at i = 1 and i = 4, while 123456 gets none at i = 0.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            result.append(thousandsSeparator);
        }
        result.push_back(digits[i]);
    }
    return result;
}

namespace {

std::string twoDigits(int value) {
    std::array<char, 4> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%02d", value);
    return buffer.data();
}

}  // namespace

std::string formatDuration(std::int64_t milliseconds, std::string_view timeSeparator) {
    if (milliseconds < 0) {
        milliseconds = 0;
    }
    const std::int64_t wholeSeconds = milliseconds / 1000;
    const std::int64_t remainder = milliseconds % 1000;

    // The modulo comes before the narrowing, so the value fits an int; whole days are dropped.
    // 3661005 ms gives 3661 s and 5 ms: "01:01:01 et 5 millisecondes".
    const int secondOfDay = static_cast<int>(wholeSeconds % 86400);
    std::string time = twoDigits(secondOfDay / 3600);
    time.append(timeSeparator).append(twoDigits((secondOfDay / 60) % 60));
    time.append(timeSeparator).append(twoDigits(secondOfDay % 60));
    return time + " et " + std::to_string(remainder) + " millisecondes";
}

std::string fileStamp(const std::tm& localTime) {
    std::array<char, 32> buffer{};
    // tm_mon counts from 0 and tm_year from 1900: day 5, month 0, year 124 at 09:07:03 gives
    // "_05-01-24_09-07-03".
    std::snprintf(buffer.data(), buffer.size(), "_%02d-%02d-%02d_%02d-%02d-%02d", localTime.tm_mday,
                  localTime.tm_mon + 1, (localTime.tm_year + 1900) % 100, localTime.tm_hour, localTime.tm_min,
                  localTime.tm_sec);
    return buffer.data();
}

std::string fileStamp(std::time_t moment) {
    return fileStamp(platform::localTime(moment));
}

std::string fileStamp() {
    return fileStamp(std::time(nullptr));
}

}  // namespace quintolane
