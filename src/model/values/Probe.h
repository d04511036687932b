#pragma once

#include "model/values/Statistics.h"
#include "model/values/Value.h"

namespace vorn::VnData {

// All that a sample touches of one column, kept together so that it costs one call and exactly two
// cache lines. The column's value type sets it up. Belongs to the cyclic task.
struct alignas(64) Probe {
    using Sampler = void (*)(Probe& probe, Value& entry, bool statisticsOnChangeOnly);

    // Reads the PV into `entry` and counts it into the statistics.
    void sample(Value& entry, bool statisticsOnChangeOnly) {
        sampler(*this, entry, statisticsOnChangeOnly);
    }

    Sampler sampler = nullptr;
    uintptr_t address = 0;
    double factor = 1;
    Value last;
    Value previous;  // whether the last sample changed is asked seldom, so it is judged then
    uint8_t pieceLength = kStringPiece;  // less for the piece at the end of a STRING
    Statistics statistics;
};

}  // namespace vorn::VnData
