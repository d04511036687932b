// What the blocks cost, measured through the loaded module. Times are in microseconds, and are
// medians unless they say otherwise.
#pragma once

#include <cstddef>

#include "VnData.h"

namespace bench {

// A time, and the one that it is judged against. Both come from one process and the same data.
struct Comparison {
    double measured;
    double reference;
};

// A call that samples `count` changing REALs at 1 kHz, and a plain loop that does the same work:
// the medians, and the 99th percentiles.
struct Samples {
    Comparison median;
    Comparison tail;
};
Samples sample(size_t count);

// The same for 96 variables of REAL, LREAL, DINT, INT, UDINT, BOOL, TIME and four STRING[80].
Comparison sampleMixed();

// 2000 rows of 100 REALs from the buffer into a closed CSV file, and the same through snprintf.
inline constexpr double kSavedCells = 2000 * 100;
Comparison save();

// The 99th percentile of a call that samples 100 REALs while the background saves or converts, and
// while it is idle.
Comparison whileSaving(VnDataFileTypeEnum type);

// A cycle with 1000 limits blocks, and one with 100; and the 1000 blocks' calls alone, and a plain
// loop that rates the same values against the same limits into instances of the same size.
struct Limits {
    Comparison growth;
    Comparison perBlock;
};
Limits limits();

// The registration of an array of 10,000 elements, and of one of 1000.
Comparison registration();

// The resident size in kB after a hundred thousand samples, and after a million.
struct ResidentSizes {
    size_t early;
    size_t late;
};
ResidentSizes residentSizes();

}  // namespace bench
