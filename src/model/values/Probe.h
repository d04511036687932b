#pragma once

#include <cstddef>

#include "model/values/Statistics.h"
#include "model/values/Value.h"

namespace vorn::VnData {

// Which of the values that a sample reads enter the statistics.
enum class Counting : uint8_t {
    Every,
    Changed,  // those that differ from the value that the column read before
    None,
};

// How a probe reads its PV: one for each encoding and raw type of the value types, so that sampling
// a column takes a switch and no call through a pointer.
enum class Reading : uint8_t {
    Nothing,  // a column that is never sampled
    Now,      // the time stamp
    Text,     // a piece of a STRING
    Word,     // a time or a date, which has no figures
    Int8,
    Uint8,
    Int16,
    Uint16,
    Int32,
    Uint32,
    Real,
    Lreal,
};

// All that a sample of one column touches, and all that rating it against the column's limits does,
// kept together in exactly two cache lines. The column's value type sets it up. Belongs to the
// cyclic task; IecTypes.h samples and rates it.
struct alignas(64) Probe {
    // The last value against the limits; 0 for a type without limits.
    DataRecorderLimits::Status limitStatus() const {
        if (!isRated) {
            return DataRecorderLimits::Status::NoLimits;
        }
        switch (reading) {
            case Reading::Int8:
                return limits.rate(last.as<int8_t>());
            case Reading::Uint8:
                return limits.rate(last.as<uint8_t>());
            case Reading::Int16:
                return limits.rate(last.as<int16_t>());
            case Reading::Uint16:
                return limits.rate(last.as<uint16_t>());
            case Reading::Int32:
                return limits.rate(last.as<int32_t>());
            case Reading::Uint32:
                return limits.rate(last.as<uint32_t>());
            case Reading::Real:
                return limits.rate(last.as<float>());
            case Reading::Lreal:
                return limits.rate(last.as<double>());
            default:
                return DataRecorderLimits::Status::NoLimits;
        }
    }

    // The first line holds all that rating the last value needs, which a limits block does in
    // every cycle, and all that a sample of a column without figures reads and writes: the pieces
    // of a STRING, a time, the time stamp. A sample that counts takes the second line as well.
    uintptr_t address = 0;
    Value last;
    Reading reading = Reading::Nothing;
    uint8_t pieceLength = kStringPiece;  // less for the piece at the end of a STRING
    bool isRated = false;                // by its limits
    // The limit state that the recorder counts for this column, while it follows the column.
    bool isFollowed = false;
    // A DataRecorderLimits::Status: NoLimits from the start of a recording until it has read the
    // values, and then that of the last value.
    uint8_t counted = 0;
    Value previous;  // whether the last sample changed is asked seldom, so it is judged then
    DataRecorderLimits limits;  // the column's
    double factor = 1;
    Statistics statistics;
};

static_assert(offsetof(Probe, factor) + sizeof(Probe::factor) <= alignof(Probe),
              "a sample without figures takes the probe's first line only");

}  // namespace vorn::VnData
