/*
 * Converts between seconds since 1970 and calendar fields with the C++ calendar types, and offers
 * both directions to the library as plain functions. No time zone is applied here: a caller that
 * wants local time adds the offset first.
 */
#include "host/os/Calendar.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace host {

namespace chrono = std::chrono;

namespace {

constexpr uint32_t kSecondsPerDay = 24 * 60 * 60;

}  // namespace

// Every row's time stamp is made here; see Clocks.cpp.
[[gnu::hot]] DTStructure toCalendar(DATE_AND_TIME seconds, uint32_t microseconds) {
    // 1709787843 is day 19789 with 18243 seconds left over, which gives Thursday 2024-03-07,
    // 05:04:03.
    const chrono::sys_days day{chrono::days(seconds / kSecondsPerDay)};
    const chrono::year_month_day date(day);
    const uint32_t ofDay = seconds % kSecondsPerDay;
    return {.year = static_cast<uint16_t>(static_cast<int>(date.year())),
            .month = static_cast<uint8_t>(static_cast<unsigned>(date.month())),
            .day = static_cast<uint8_t>(static_cast<unsigned>(date.day())),
            .weekday = static_cast<uint8_t>(chrono::weekday(day).c_encoding()),
            .hour = static_cast<uint8_t>(ofDay / 3600),
            .minute = static_cast<uint8_t>(ofDay / 60 % 60),
            .second = static_cast<uint8_t>(ofDay % 60),
            .millisecond = static_cast<uint16_t>(microseconds / 1000),
            .microsecond = static_cast<uint16_t>(microseconds % 1000)};
}

DATE_AND_TIME fromCalendar(const DTStructure& time) {
    // The field can hold up to 65535, but chrono::year ends at 32767; a larger year is capped and
    // still ends up at the upper limit below.
    const chrono::year year(std::min<int>(time.year, static_cast<int>(chrono::year::max())));
    const chrono::year_month_day date(year, chrono::month(time.month), chrono::day(time.day));
    // ok() knows the length of each month, so 30 February gives 0, as does a month or day of 0.
    if (!date.ok() || time.hour > 23 || time.minute > 59 || time.second > 59) {
        return 0;
    }
    const chrono::seconds seconds = chrono::sys_days(date).time_since_epoch() +
                                    chrono::hours(time.hour) + chrono::minutes(time.minute) +
                                    chrono::seconds(time.second);
    // The sum is wider than the result: a date in 1969 is negative and becomes 0, and one past the
    // range becomes the largest value instead of wrapping.
    return std::clamp<int64_t>(seconds.count(), 0, std::numeric_limits<DATE_AND_TIME>::max());
}

}  // namespace host

void DT_TO_DTStructure(DATE_AND_TIME seconds, DTStructure* time) {
    *time = host::toCalendar(seconds);
}

DATE_AND_TIME DTStructure_TO_DT(const DTStructure* time) {
    return host::fromCalendar(*time);
}
