// Values in the form of their IEC 61131-3 literals.
#include "host/os/Calendar.h"
#include "host/os/TextBuffer.h"
#include "platform/Variables.h"

using host::TextBuffer;

namespace {

constexpr uint32_t kSecond = 1000;
constexpr uint32_t kMinute = 60 * kSecond;
constexpr uint32_t kHour = 60 * kMinute;
constexpr uint32_t kDay = 24 * kHour;

struct Unit {
    uint32_t milliseconds;
    const char* symbol;
};
// The order matters: iec_time2str takes as much as it can from each unit and hands the remainder
// down, so the units must run from largest to smallest. Ending at 1 ms leaves nothing over.
constexpr Unit kUnits[] = {{kDay, "d"}, {kHour, "h"}, {kMinute, "m"}, {kSecond, "s"}, {1, "ms"}};

}  // namespace

void iec_bool2str(BOOL value, char* text, uint32_t size) {
    TextBuffer(text, size).add(value != 0 ? "TRUE" : "FALSE");
}

void iec_time2str(TIME value, char* text, uint32_t size) {
    TextBuffer out(text, size);
    out.add(value < 0 ? "T#-" : "T#");
    // Subtracting in unsigned arithmetic gives the magnitude even of the lowest TIME, whose
    // negation does not fit the signed type.
    uint32_t rest = value < 0 ? 0U - static_cast<uint32_t>(value) : value;
    for (const Unit& unit : kUnits) {
        // Units that would show zero are skipped: 3600500 gives "T#1h500ms".
        if (rest >= unit.milliseconds) {
            out.number(rest / unit.milliseconds).add(unit.symbol);
            rest %= unit.milliseconds;
        }
    }
    // Zero skips every unit above and would otherwise end as a bare "T#".
    if (value == 0) {
        out.add("0ms");
    }
}

void iec_date2str(DATE value, char* text, uint32_t size) {
    TextBuffer(text, size).add("D#").date(host::toCalendar(value));
}

void iec_dt2str(DATE_AND_TIME value, char* text, uint32_t size) {
    const DTStructure time = host::toCalendar(value);
    TextBuffer(text, size)
        .add("DT#")
        .date(time)
        .add("-")
        .clock(time.hour, time.minute, time.second);
}

// A value beyond one day shows as it is, with more than 23 hours.
void iec_tod2str(TIME_OF_DAY value, char* text, uint32_t size) {
    TextBuffer out(text, size);
    // 45296789 splits into hour 12, minute 34 and second 56, and the next line adds ".789".
    out.add("TOD#").clock(value / kHour, value % kHour / kMinute, value % kMinute / kSecond);
    out.add(".").padded(value % kSecond, 3);
}
