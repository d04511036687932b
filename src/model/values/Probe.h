#pragma once

#include "model/values/Statistics.h"
#include "model/values/Value.h"

namespace vorn::VnData {

// Which of the values that a sample reads enter the statistics.
enum class Counting : uint8_t {
    Every,
    Changed,  // those that differ from the value that the column read before
    None,
};

// All that a sample of one column touches, and all that rating it against the column's limits does,
// kept together in exactly two cache lines. The column's value type sets it up. Belongs to the
// cyclic task.
struct alignas(64) Probe {
    using Sampler = void (*)(Probe& probe, Value& entry, Counting counting);
    using Rater = DataRecorderLimits::Status (*)(const Probe& probe);

    // Reads the PV into `entry` and counts it into the statistics.
    void sample(Value& entry, Counting counting) { sampler(*this, entry, counting); }

    // The last value against the limits; a type without limits has no rater.
    DataRecorderLimits::Status limitStatus() const {
        return rater != nullptr ? rater(*this) : DataRecorderLimits::Status::NoLimits;
    }

    // The first line holds all that rating the last value needs, which a limits block does in
    // every cycle; a sample takes both.
    Sampler sampler = nullptr;
    Rater rater = nullptr;
    uintptr_t address = 0;
    double factor = 1;
    Value last;
    DataRecorderLimits limits;           // the column's
    uint8_t pieceLength = kStringPiece;  // less for the piece at the end of a STRING
    // The limit state that the recorder counts for this column, while it follows the column.
    bool isFollowed = false;
    uint8_t counted = 0;  // a DataRecorderLimits::Status
    Value previous;       // whether the last sample changed is asked seldom, so it is judged then
    Statistics statistics;
};

}  // namespace vorn::VnData
