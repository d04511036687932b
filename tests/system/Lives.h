// Lives of a controller in child processes on one directory, each of which a power cut may end.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/system/Sweep.h"

namespace test {

// How a life ends: at its nth call to the host's files, directories, data objects and documents,
// or once the parent has seen so many samples; 0 for neither. Until then it records in two rounds
// of so many cycles.
struct Cut {
    uint64_t atCall = 0;
    int afterSamples = 0;
    int roundCycles = 0;
};

// The child's part: records on `rig`, counting on from `firstCounter`, and tells the parent through
// `pipe` each sample whose block call returned, and after each round that ended without an error
// that what it told so far is in files. Ends the process; the rig is never freed, as in a cut.
[[noreturn]] void recordInRounds(MirroredRig& rig, const Cut& cut, DINT firstCounter, int pipe);

// The parent's part, which takes in what the lives tell.
class Lives {
protected:
    // Runs `live` in a child process; it hands the write end of its pipe to recordInRounds(). A
    // sample is accepted when the child tells it, or with `keepsRows` false only once the child
    // has told that it is in files.
    testing::AssertionResult runLife(const std::function<void(int pipe)>& live, const Cut& cut,
                                     bool keepsRows);

    std::vector<int> accepted;
    int unconfirmed = 0;  // samples told by lives that did not keep them, and cut before saving
    int cuts = 0;         // the other lives ended their rounds before their moment came
};

}  // namespace test
