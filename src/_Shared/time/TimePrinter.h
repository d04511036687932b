#pragma once

#include <cstdint>
#include <optional>

#include "platform/Clocks.h"

namespace vorn {

// Prints a point in time through a pattern. It neither blocks nor allocates, and fields that are
// out of range give wrong digits but no more of them.
//
//   %Y 2024   %y 24   %C 20   %m 03   %d 07   %e 7    %F 2024-03-07   %D 03/07/24
//   %H 05     %k 5    %I 05   %M 04   %S 03   %L 007  %T 05:04:03     %R 05:04
//   %c %F %T.%L       %s seconds since 1970   %z +01:00   %u UTC from here on
//
// Any other character after '%' stands for itself.
class TimePrinter {
public:
    explicit TimePrinter(DATE_AND_TIME seconds) : seconds_(seconds) {}

    // `seconds` is UTC; `milliseconds` is from -999 to 999.
    TimePrinter(DATE_AND_TIME seconds, int16_t milliseconds, int16_t utcOffsetMinutes);
    explicit TimePrinter(const DTStructure& time)
        : milliseconds_(time.millisecond), localTime_(time) {}
    explicit TimePrinter(const KZ::Core::CRealtime& time);

    // Writes what fits into `size` bytes, terminated, and answers its length.
    uint32_t print(const char* pattern, char* buffer, uint32_t size);

    // The same with '?' for each digit and sign that a letter gives: what every time would match.
    uint32_t printWildcards(const char* pattern, char* buffer, uint32_t size);

    // The local time, broken down.
    const DTStructure& getDT_();

private:
    class Output;

    uint32_t print_(const char* pattern, char* buffer, uint32_t size, bool wildcards);
    void printPattern_(const char* pattern, Output& out);
    void printLetter_(char letter, Output& out);
    DATE_AND_TIME utcSeconds_();
    DATE_AND_TIME localSeconds_();

    // Each of the two forms of the time is made from the other when it is first needed.
    std::optional<DATE_AND_TIME> seconds_;
    uint16_t milliseconds_ = 0;
    int16_t utcOffsetMinutes_ = 0;
    std::optional<DTStructure> localTime_;
    std::optional<DTStructure> utcTime_;  // only from %u to the end of that pattern
};

}  // namespace vorn
