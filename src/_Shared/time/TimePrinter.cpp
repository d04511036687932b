#include "_Shared/time/TimePrinter.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

#include "_Shared/strings/Strings.h"

namespace vorn {

// The room for the text. What does not fit is dropped.
class TimePrinter::Output {
public:
    Output(char* buffer, uint32_t size, bool wildcards)
        : position_(buffer), end_(buffer + size - 1), wildcards_(wildcards) {}

    // Answers where the text ends.
    char* terminate() {
        *position_ = '\0';
        return position_;
    }

    void put(char character) {
        if (position_ != end_) {
            *position_++ = character;
        }
    }

    // Whole characters only; after one that does not fit, nothing more is written.
    void text(std::string_view run) {
        const llvm::StringRef fitting = fittingText({run.data(), run.size()}, end_ - position_);
        position_ = std::copy(fitting.begin(), fitting.end(), position_);
        if (fitting.size() < run.size()) {
            end_ = position_;
        }
    }

    void twoDigits(unsigned value) {
        digit_(value / 10);
        digit_(value);
    }

    void upToTwoDigits(unsigned value) {
        if (value >= 10) {
            digit_(value / 10);
        }
        digit_(value);
    }

    // All three or none.
    void threeDigits(unsigned value) {
        if (end_ - position_ >= 3) {
            digit_(value / 100);
            twoDigits(value);
        }
    }

    // Leaves the last character of the room free.
    void number(uint32_t value) {
        char digits[10];
        char* last = std::to_chars(digits, std::end(digits), value).ptr;
        for (const char character : std::string_view(digits, last)) {
            if (end_ - position_ > 1) {
                varying_(character);
            }
        }
    }

    void utcOffset(int minutes) {
        if (minutes < 0) {
            put('-');
        } else {
            varying_('+');
        }
        twoDigits(std::abs(minutes) / 60);
        put(':');
        twoDigits(std::abs(minutes) % 60);
    }

private:
    void varying_(char character) { put(wildcards_ ? '?' : character); }
    void digit_(unsigned value) { varying_(static_cast<char>('0' + value % 10)); }

    char* position_;
    char* end_;
    bool wildcards_;
};

TimePrinter::TimePrinter(DATE_AND_TIME seconds, int16_t milliseconds, int16_t utcOffsetMinutes)
    : seconds_(milliseconds < 0 ? seconds - 1 : seconds),
      milliseconds_(milliseconds < 0 ? milliseconds + 1000 : milliseconds),
      utcOffsetMinutes_(utcOffsetMinutes) {}

TimePrinter::TimePrinter(const KZ::Core::CRealtime& time)
    : TimePrinter(DTStructure{time.year, time.month, time.day, time.weekday, time.hour, time.minute,
                              time.second, time.millisecond, 0}) {}

uint32_t TimePrinter::print(const char* pattern, char* buffer, uint32_t size) {
    return print_(pattern, buffer, size, false);
}

uint32_t TimePrinter::printWildcards(const char* pattern, char* buffer, uint32_t size) {
    return print_(pattern, buffer, size, true);
}

const DTStructure& TimePrinter::getDT_() {
    if (!localTime_) {
        DT_TO_DTStructure(localSeconds_(), &localTime_.emplace());
    }
    return *localTime_;
}

uint32_t TimePrinter::print_(const char* pattern, char* buffer, uint32_t size, bool wildcards) {
    if (size == 0) {
        return 0;
    }
    utcTime_.reset();
    Output out(buffer, size, wildcards);
    printPattern_(pattern, out);
    return out.terminate() - buffer;
}

void TimePrinter::printPattern_(const char* pattern, Output& out) {
    for (const char* next = pattern; *next != '\0'; ++next) {
        if (*next != '%') {
            const size_t length = std::strcspn(next, "%");
            out.text({next, length});
            next += length - 1;
        } else if (next[1] != '\0' && static_cast<unsigned char>(next[1]) < 0x80) {
            printLetter_(*++next, out);
        }
        // A character of more than one byte after '%' stands for itself, as text.
    }
}

void TimePrinter::printLetter_(char letter, Output& out) {
    const DTStructure& time = utcTime_ ? *utcTime_ : getDT_();
    // clang-format off
    switch (letter) {
        case 'Y': out.twoDigits(time.year / 100); [[fallthrough]];
        case 'y': return out.twoDigits(time.year);
        case 'C': return out.twoDigits(time.year / 100);
        case 'm': return out.twoDigits(time.month);
        case 'd': return out.twoDigits(time.day);
        case 'e': return out.upToTwoDigits(time.day);
        case 'H': return out.twoDigits(time.hour);
        case 'k': return out.upToTwoDigits(time.hour);
        case 'I': return out.twoDigits((time.hour + 11) % 12 + 1);
        case 'M': return out.twoDigits(time.minute);
        case 'S': return out.twoDigits(time.second);
        case 'L': return out.threeDigits(milliseconds_);
        case 's': return out.number(utcTime_ ? utcSeconds_() : localSeconds_());
        case 'z': return out.utcOffset(utcOffsetMinutes_);
        case 'u': return DT_TO_DTStructure(utcSeconds_(), &utcTime_.emplace());
        case 'D': return printPattern_("%m/%d/%y", out);
        case 'F': return printPattern_("%Y-%m-%d", out);
        case 'R': return printPattern_("%H:%M", out);
        case 'T': return printPattern_("%H:%M:%S", out);
        case 'c': return printPattern_("%F %T.%L", out);
        default:  return out.put(letter);
    }
    // clang-format on
}

DATE_AND_TIME TimePrinter::utcSeconds_() {
    if (!seconds_) {
        seconds_ = DTStructure_TO_DT(&*localTime_);
    }
    return *seconds_;
}

DATE_AND_TIME TimePrinter::localSeconds_() {
    return utcSeconds_() + utcOffsetMinutes_ * 60;
}

}  // namespace vorn
