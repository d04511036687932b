#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <type_traits>

namespace vorn::VnData {

// Whether any of the eight bytes is zero. Less one, a byte shows its top bit where it was zero or
// above 0x80, and `~bytes` keeps those that were below; a borrow only misleads above a zero byte.
constexpr bool hasZeroByte(uint64_t bytes) {
    constexpr uint64_t kOnes = 0x0101010101010101U;
    return ((bytes - kOnes) & ~bytes & (kOnes << 7)) != 0;
}

// One entry of a buffer: a PV's bytes as they stand in memory, followed by zeros.
struct Value {
    uint32_t words[3] = {};

    // Filled in the two pieces that a copy reads, so that reading it back need not wait for the
    // stores to reach the cache.
    template <class T>
    static Value of(const T& raw) {
        static_assert(sizeof(T) <= sizeof words);
        uint64_t head = 0;
        uint32_t tail = 0;
        const auto* bytes = reinterpret_cast<const char*>(&raw);
        std::memcpy(&head, bytes, std::min(sizeof raw, sizeof head));
        if constexpr (sizeof raw > sizeof head) {
            std::memcpy(&tail, bytes + sizeof head, sizeof raw - sizeof head);
        }
        return ofPieces(head, tail);
    }

    // The first eight bytes and the last four, as they lie in memory.
    static Value ofPieces(uint64_t head, uint32_t tail) {
        Value value;
        std::memcpy(value.words, &head, sizeof head);
        std::memcpy(&value.words[2], &tail, sizeof tail);
        return value;
    }

    template <class T>
    T as() const {
        T raw;
        std::memcpy(&raw, words, sizeof raw);
        return raw;
    }

    const char* text() const { return reinterpret_cast<const char*>(words); }
    size_t textLength() const { return strnlen(text(), sizeof words); }

    // Whether a text ends within the first `kStringPiece` bytes, as textLength() would say, but
    // judged on the words in registers: a sample asks this of every piece of a STRING.
    bool endsInPiece() const {
        uint64_t head = 0;
        uint32_t tail = 0;
        std::memcpy(&head, words, sizeof head);
        std::memcpy(&tail, &words[2], sizeof tail);
        // The last byte is no character.
        tail |= std::endian::native == std::endian::little ? 0xff000000U : 0xffU;
        return hasZeroByte(head) || hasZeroByte(uint64_t{tail} | 0xffffffff00000000U);
    }

    bool operator==(const Value&) const = default;

    // Writes this value to two places in the two pieces that of() fills, from registers: assigned
    // as a whole, a value that was just read is put on the stack and read back for each copy.
    [[gnu::always_inline]] void copyTo(Value& first, Value& second) const {
        uint64_t head = 0;
        uint32_t tail = 0;
        std::memcpy(&head, words, sizeof head);
        std::memcpy(&tail, &words[2], sizeof tail);
        for (Value* to : {&first, &second}) {
            std::memcpy(to->words, &head, sizeof head);
            std::memcpy(&to->words[2], &tail, sizeof tail);
        }
    }
};
static_assert(sizeof(Value) == 12);

// A STRING is recorded in pieces of this many characters.
inline constexpr uint32_t kStringPiece = sizeof(Value) - 1;

// How values are printed.
struct ValueFormat {
    uint32_t decimalDigits = 0;
    std::string decimalMark;
    std::string timeStampPattern;
};

// Whether two numbers are at most 4 units in the last place apart. A NaN is near nothing.
template <class Float>
bool nearlyEqual(Float a, Float b) {
    using Bits = std::conditional_t<sizeof(Float) == sizeof(uint32_t), uint32_t, uint64_t>;
    constexpr Bits kSign = Bits{1} << (8 * sizeof(Bits) - 1);
    constexpr Bits kTolerance = 4;

    const auto ordered = [](Float number) {
        const auto bits = std::bit_cast<Bits>(number);
        return (bits & kSign) != 0 ? Bits{0} - bits : bits | kSign;
    };
    // Wraps for a distance below -kTolerance, so that one comparison serves both directions.
    return ordered(a) - ordered(b) + kTolerance <= 2 * kTolerance && !std::isunordered(a, b);
}

struct DataRecorderLimits {
    enum class Status : int32_t {
        NoLimits = 0,
        Within = 1,
        UpperViolated = 2,
        LowerViolated = 3,
        Invalid = 4,
    };

    double lower = 0;
    double upper = 0;

    bool areSet() const { return !nearlyEqual(lower, 0.0) || !nearlyEqual(upper, 0.0); }

    // The same limits bit for bit, in one test. Limits that are equal but spelled apart (0 and -0)
    // rate alike, and are merely taken over again.
    bool areExactly(double otherLower, double otherUpper) const {
        return ((std::bit_cast<uint64_t>(lower) ^ std::bit_cast<uint64_t>(otherLower)) |
                (std::bit_cast<uint64_t>(upper) ^ std::bit_cast<uint64_t>(otherUpper))) == 0;
    }

    Status rate(double value) const {
        if (!areSet()) {
            return Status::NoLimits;
        }
        if (lower > upper) {
            return Status::Invalid;
        }
        if (lower > value) {
            return Status::LowerViolated;
        }
        return value > upper ? Status::UpperViolated : Status::Within;
    }
};

}  // namespace vorn::VnData
