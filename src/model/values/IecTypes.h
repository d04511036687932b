// The value types. An encoding says how a type's values are read, compared and counted; a class on
// top of it says how they are printed and rated.
#pragma once

#include "_Shared/components/Hot.h"
#include "_Shared/time/TimePrinter.h"
#include "model/Time.h"
#include "model/values/FloatTrimmer.h"
#include "model/values/IecType.h"
#include "platform/Variables.h"

namespace vorn::VnData {

namespace Encoding {

template <class Raw>
constexpr Reading readingOf() {
    if constexpr (std::is_floating_point_v<Raw>) {
        return sizeof(Raw) == sizeof(float) ? Reading::Real : Reading::Lreal;
    } else if constexpr (sizeof(Raw) == 1) {
        return std::is_signed_v<Raw> ? Reading::Int8 : Reading::Uint8;
    } else if constexpr (sizeof(Raw) == 2) {
        return std::is_signed_v<Raw> ? Reading::Int16 : Reading::Uint16;
    } else {
        static_assert(sizeof(Raw) == 4);
        return std::is_signed_v<Raw> ? Reading::Int32 : Reading::Uint32;
    }
}

// Each has the statistics of its values counted, but for those that say otherwise.
template <class Raw>
struct Number {
    static constexpr Reading kReading = readingOf<Raw>();
    static constexpr bool kCounts = true;

    static Value read(uintptr_t address, uint8_t /*pieceLength*/) {
        Raw raw;
        std::memcpy(&raw, reinterpret_cast<const void*>(address), sizeof raw);
        return Value::of(raw);
    }

    static bool equal(const Value& a, const Value& b) {
        if constexpr (std::is_floating_point_v<Raw>) {
            return nearlyEqual(a.as<Raw>(), b.as<Raw>());
        } else {
            return a.as<Raw>() == b.as<Raw>();
        }
    }

    static double number(const Value& value) { return value.as<Raw>(); }
};

// A time or a date.
struct Word : Number<uint32_t> {
    static constexpr Reading kReading = Reading::Word;
    static constexpr bool kCounts = false;

    static double number(const Value& /*value*/) { return 0; }
};

struct Text : Word {
    static constexpr Reading kReading = Reading::Text;

    // A whole piece is read in two loads that end within it, so that it never reaches past the
    // STRING, and is put together in registers; copied into the value, its pieces would have to
    // wait for the stores to reach the cache before they could be read back. The shorter piece at
    // the end of a STRING is copied.
    static Value read(uintptr_t address, uint8_t pieceLength) {
        const auto* text = reinterpret_cast<const char*>(address);
        if (pieceLength != kStringPiece) [[unlikely]] {
            Value value;
            std::memcpy(value.words, text, pieceLength);
            return value;
        }
        static_assert(kStringPiece == 11);
        uint64_t head = 0;
        uint32_t end = 0;  // the characters 7 to 10
        std::memcpy(&head, text, sizeof head);
        std::memcpy(&end, text + 7, sizeof end);
        // The characters 8 to 10, followed by a zero
        const uint32_t tail = std::endian::native == std::endian::little ? end >> 8 : end << 8;
        return Value::ofPieces(head, tail);
    }

    static bool equal(const Value& a, const Value& b) {
        return std::strncmp(a.text(), b.text(), sizeof(Value)) == 0;
    }
};

// Two time stamps count as equal on the same day.
struct Now : Word {
    static constexpr Reading kReading = Reading::Now;

    static Value read(uintptr_t /*address*/, uint8_t /*pieceLength*/) {
        DTStructure now{};
        Time::getDTTime(&now);
        return Value::of(now);
    }
};

struct Nothing : Word {
    static constexpr Reading kReading = Reading::Nothing;

    static Value read(uintptr_t /*address*/, uint8_t /*pieceLength*/) { return {}; }
    static bool equal(const Value& /*a*/, const Value& /*b*/) { return false; }
};

}  // namespace Encoding

// Reads the PV of a probe into `entry` and counts it into the statistics as `kCounting` says.
// Inlined into the loop over the columns, which is the hottest of all.
template <class Encoding, Counting kCounting>
[[gnu::always_inline]] inline void sampleAs(Probe& probe, Value& entry) {
    const Value value = Encoding::read(probe.address, probe.pieceLength);
    if constexpr (Encoding::kCounts && kCounting != Counting::None) {
        if (kCounting == Counting::Every || !Encoding::equal(value, probe.last)) {
            probe.statistics.update(probe.factor * Encoding::number(value));
        }
    }
    probe.previous = probe.last;
    value.copyTo(probe.last, entry);
}

// Calls `visit.template operator()<E>()` with the encoding E that reads as `reading`.
template <class Visit>
[[gnu::always_inline]] inline void visitEncoding(Reading reading, Visit&& visit) {
    using namespace Encoding;
    switch (reading) {
        case Reading::Nothing:
            return visit.template operator()<Nothing>();
        case Reading::Now:
            return visit.template operator()<Now>();
        case Reading::Text:
            return visit.template operator()<Text>();
        case Reading::Word:
            return visit.template operator()<Word>();
        case Reading::Int8:
            return visit.template operator()<Number<int8_t>>();
        case Reading::Uint8:
            return visit.template operator()<Number<uint8_t>>();
        case Reading::Int16:
            return visit.template operator()<Number<int16_t>>();
        case Reading::Uint16:
            return visit.template operator()<Number<uint16_t>>();
        case Reading::Int32:
            return visit.template operator()<Number<int32_t>>();
        case Reading::Uint32:
            return visit.template operator()<Number<uint32_t>>();
        case Reading::Real:
            return visit.template operator()<Number<REAL>>();
        case Reading::Lreal:
            return visit.template operator()<Number<LREAL>>();
    }
}

template <Counting kCounting>
[[gnu::always_inline]] inline void sample(Probe& probe, Value& entry) {
    visitEncoding(probe.reading,
                  [&]<class Encoding>() { sampleAs<Encoding, kCounting>(probe, entry); });
}

template <class Encoding>
class IecEncoded : public IecType {
public:
    Value getValue(uintptr_t address) const final { return Encoding::read(address, pieceLength()); }
    double toDouble(Value value) const final { return scaled(Encoding::number(value)); }
    bool areEqual(const Value& a, const Value& b) const final { return Encoding::equal(a, b); }

    void equip(Probe& probe) const override {
        probe.reading = Encoding::kReading;
        probe.isRated = false;
        probe.factor = scaled(1);
        probe.pieceLength = pieceLength();
    }
};

template <class Raw>
class IecNumber : public IecEncoded<Encoding::Number<Raw>> {
public:
    IecNumber(const uint32_t& decimalDigits, const std::string& decimalMark)
        : decimalDigits_(decimalDigits), decimalMark_(decimalMark) {}

    void stringOutput(Value value, std::string& out, IUnitConverter& converter) const final {
        append_(value, decimalMark_, decimalDigits_, out, converter);
    }

    void print(Value value, const ValueFormat& format, std::string& out,
               IUnitConverter& converter) const final {
        append_(value, format.decimalMark, format.decimalDigits, out, converter);
    }

private:
    void append_(Value value, llvm::StringRef mark, uint32_t digits, std::string& out,
                 IUnitConverter& converter) const {
        const double number = converter.getDisplayValue(this->toDouble(value));
        if constexpr (std::is_same_v<Raw, REAL>) {
            // Neither scaled nor converted, it is still the REAL.
            if (number == value.as<REAL>()) {
                Internal::FloatTrimmer::appendReal(value.as<REAL>(), out, mark, digits);
                return;
            }
        }
        Internal::FloatTrimmer::appendDouble(number, out, mark, digits);
    }

    const uint32_t& decimalDigits_;
    const std::string& decimalMark_;
};

template <class Raw>
class IecLimitedNumber final : public IecNumber<Raw> {
public:
    IecLimitedNumber(const uint32_t& decimalDigits, const std::string& decimalMark,
                     const DataRecorderLimits& limits)
        : IecNumber<Raw>(decimalDigits, decimalMark), limits_(limits) {}

    DataRecorderLimits::Status limitStatus(Value value) const override {
        return limits_.rate(value.as<Raw>());
    }

    void equip(Probe& probe) const override {
        IecNumber<Raw>::equip(probe);
        probe.isRated = true;
    }

private:
    const DataRecorderLimits& limits_;
};

// A type that the operating system turns into text.
template <class Encoding, class Raw, void (*toText)(Raw, char*, uint32_t)>
class IecLiteral final : public IecEncoded<Encoding> {
public:
    void stringOutput(Value value, std::string& out, IUnitConverter& /*converter*/) const override {
        char text[Os::kIecTextSize] = {};
        toText(value.as<Raw>(), text, sizeof text);
        out += text;
    }
};

using IecSint = IecLimitedNumber<SINT>;
using IecInt = IecLimitedNumber<INT>;
using IecDint = IecLimitedNumber<DINT>;
using IecUsint = IecLimitedNumber<USINT>;
using IecUint = IecLimitedNumber<UINT>;
using IecUdint = IecLimitedNumber<UDINT>;
using IecReal = IecLimitedNumber<REAL>;
using IecLreal = IecLimitedNumber<LREAL>;
using IecByte = IecNumber<BYTE>;
using IecWord = IecLimitedNumber<WORD>;
using IecDword = IecLimitedNumber<DWORD>;
using IecBool = IecLiteral<Encoding::Number<BOOL>, BOOL, iec_bool2str>;
using IecTime = IecLiteral<Encoding::Word, TIME, iec_time2str>;
using IecDate = IecLiteral<Encoding::Word, DATE, iec_date2str>;
using IecDateAndTime = IecLiteral<Encoding::Word, DATE_AND_TIME, iec_dt2str>;
using IecTimeOfDay = IecLiteral<Encoding::Word, TIME_OF_DAY, iec_tod2str>;

// One piece of a STRING.
class IecString final : public IecEncoded<Encoding::Text> {
public:
    void stringOutput(Value value, std::string& out, IUnitConverter& /*converter*/) const override {
        out.append(value.text(), value.textLength());
    }
};

class IecTimestamp final : public IecEncoded<Encoding::Now> {
public:
    explicit IecTimestamp(const std::string& pattern) : pattern_(pattern) {}

    void stringOutput(Value value, std::string& out, IUnitConverter& /*converter*/) const override {
        append_(value, pattern_, out);
    }

    void print(Value value, const ValueFormat& format, std::string& out,
               IUnitConverter& /*converter*/) const override {
        append_(value, format.timeStampPattern, out);
    }

private:
    static constexpr size_t kTextSize = 50;

    static void append_(Value value, const std::string& pattern, std::string& out) {
        char text[kTextSize];
        TimePrinter time(value.as<DTStructure>());
        out.append(text, time.print(pattern.c_str(), text, sizeof text));
    }

    const std::string& pattern_;
};

// Stands in for a type that cannot be recorded.
class IecInvalid final : public IecEncoded<Encoding::Nothing> {
public:
    static constexpr const char* kText = "NaN";

    void stringOutput(Value /*value*/, std::string& out,
                      IUnitConverter& /*converter*/) const override {
        out += kText;
    }
};

}  // namespace vorn::VnData
