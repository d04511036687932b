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
struct Number {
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
    static double number(const Value& /*value*/) { return 0; }
};

struct Text : Word {
    static Value read(uintptr_t address, uint8_t pieceLength) {
        Value value;
        std::memcpy(value.words, reinterpret_cast<const void*>(address), pieceLength);
        return value;
    }

    static bool equal(const Value& a, const Value& b) {
        return std::strncmp(a.text(), b.text(), sizeof(Value)) == 0;
    }
};

// Two time stamps count as equal on the same day.
struct Now : Word {
    static Value read(uintptr_t /*address*/, uint8_t /*pieceLength*/) {
        DTStructure now{};
        Time::getDTTime(&now);
        return Value::of(now);
    }
};

struct Nothing : Word {
    static Value read(uintptr_t /*address*/, uint8_t /*pieceLength*/) { return {}; }
    static bool equal(const Value& /*a*/, const Value& /*b*/) { return false; }
};

}  // namespace Encoding

template <class Encoding>
class IecEncoded : public IecType {
public:
    Value getValue(uintptr_t address) const final { return Encoding::read(address, pieceLength()); }
    double toDouble(Value value) const final { return scaled(Encoding::number(value)); }
    bool areEqual(const Value& a, const Value& b) const final { return Encoding::equal(a, b); }

    void equip(Probe& probe) const override {
        probe.sampler = sample_;
        probe.rater = nullptr;
        probe.factor = scaled(1);
        probe.pieceLength = pieceLength();
    }

private:
    VNDATA_HOT static void sample_(Probe& probe, Value& entry, Counting counting) {
        const Value value = Encoding::read(probe.address, probe.pieceLength);
        if (counting == Counting::Every ||
            (counting == Counting::Changed && !Encoding::equal(value, probe.last))) {
            probe.statistics.update(probe.factor * Encoding::number(value));
        }
        probe.previous = probe.last;
        probe.last = value;
        entry = value;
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
        double number = converter.getDisplayValue(this->toDouble(value));
        if constexpr (std::is_same_v<Raw, REAL>) {
            if (number == value.as<REAL>()) {
                number = Internal::FloatOperations::widen(value.as<REAL>());
            }
        }
        Internal::NumberText text;
        Internal::FloatTrimmer::double2str(number, text, mark, digits);
        out.append(text.data(), text.size());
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
        probe.rater = rate_;
    }

private:
    static DataRecorderLimits::Status rate_(const Probe& probe) {
        return probe.limits.rate(probe.last.as<Raw>());
    }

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
