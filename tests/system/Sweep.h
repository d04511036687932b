#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/system/Rig.h"

namespace test {

// How far the swept scenarios go. VNDATA_SWEEP_SCALE multiplies their length, VNDATA_SWEEP_SEED
// repeats a run that failed, and VNDATA_SWEEP_ONLY runs one step of a sweep alone. Emulated builds
// take a tenth of the steps, and stop sweeping once their time is up; sanitized builds a third.
class Sweep {
public:
    // `steps` at scale 1 on this machine.
    explicit Sweep(int steps);

    int steps() const { return steps_; }
    uint32_t seed() const { return seed_; }

    // Whether a step of the sweep, counted from 1 up to steps(), is to be run.
    bool covers(int step) const;

    // Whether the time of an emulated run is up; then the sweep ends early with what it has done.
    bool timeIsUp() const;

    // For the message of a failure: how to run it again.
    std::string repeat() const;
    std::string repeat(int step) const;

private:
    int steps_;
    uint32_t seed_;
    int only_;
    std::chrono::steady_clock::time_point deadline_;
};

// A rig whose counter is mirrored in the DINT "mirror", as the negative of it, so that a row in
// which the cells do not belong together shows. Both are registered.
struct MirroredRig : Rig {
    explicit MirroredRig(const host::Options& options);

    DINT mirror = 0;
};

// The counters of all rows in the files of that type on a device, in the order in which they were
// written, by file number. Each row must be whole, and its mirror must match.
std::vector<int> countersOnDevice(const std::filesystem::path& files, VnDataFileTypeEnum type);

// The intermediate files of saves that wait on a device for their conversion into documents.
std::vector<std::string> intermediateFiles(const std::filesystem::path& files);

// What is wrong with `found`, the counters on a device, for `accepted`, the samples whose block
// call returned; empty if nothing is. Every accepted sample must be there, in order. A stretch of
// rows may be written again after an interruption: at most `repeatsAllowed` such stretches.
// Samples that were taken in a call that never returned may be there, at most `unconfirmedAllowed`.
std::string checkRows(const std::vector<int>& found, const std::vector<int>& accepted,
                      int repeatsAllowed, int unconfirmedAllowed);

// The two file types that a swept scenario runs with, named "Csv" and "Pdf" in the test names.
inline auto bothFileTypes() {
    return testing::Values(vnDATA_FILE_TYPE_CSV, vnDATA_FILE_TYPE_PDF);
}
inline std::string fileTypeName(const testing::TestParamInfo<VnDataFileTypeEnum>& info) {
    return info.param == vnDATA_FILE_TYPE_CSV ? "Csv" : "Pdf";
}

}  // namespace test
