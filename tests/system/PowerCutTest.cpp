// Power cuts: a child process records with a power-fail-safe buffer and is killed at random
// moments, then started again on the same directory, hundreds of times. Whatever the moment, every
// sample whose block call had returned reaches a file, whole and in order.

#include <random>

#include "tests/system/Lives.h"

namespace test {
namespace {

// Sample counters are unique over the sweep: each life counts from its own hundred thousand.
constexpr DINT kCountersPerLife = 100000;

void setUp(Rig& rig, VnDataFileTypeEnum type) {
    rig.config.Format.FileType = type;
    rig.config.PowerFailSafe = true;
    rig.config.SaveInterval = 2000;
    rig.config.MaxFileSize = 4;
    rig.config.MaxNumberOfFiles = 10000;
}

class PowerCutTest : public testing::TestWithParam<VnDataFileTypeEnum>, protected Lives {
protected:
    testing::AssertionResult liveOnce(const Cut& cut, DINT firstCounter) {
        const auto live = [&](int pipe) {
            auto* rig = new MirroredRig(steppedOptions(directory.path()));
            setUp(*rig, GetParam());
            recordInRounds(*rig, cut, firstCounter, pipe);
        };
        return runLife(live, cut, true);
    }

    TemporaryDirectory directory;
};

TEST_P(PowerCutTest, EveryAcceptedSampleSurvivesEveryCut) {
    const Sweep sweep(GetParam() == vnDATA_FILE_TYPE_CSV ? 300 : 200);
    std::minstd_rand random(sweep.seed());
    const auto upTo = [&](int most) { return static_cast<int>(random() % most) + 1; };

    // A life takes some tens of calls of the host for its start and each save, and hundreds for
    // each document.
    int lives = 0;
    for (int life = 1; life <= sweep.steps() && !sweep.timeIsUp(); ++life) {
        const bool cutsItself = upTo(3) > 1;
        const Cut plan{cutsItself ? static_cast<uint64_t>(upTo(150)) : 0,
                       cutsItself ? 0 : upTo(600), upTo(500)};
        ASSERT_TRUE(liveOnce(plan, life * kCountersPerLife))
            << "in life " << life << "; repeat with " << sweep.repeat();
        ++lives;
    }

    // Started once more, the recorder saves and converts all that is left.
    MirroredRig rig(steppedOptions(directory.path()));
    setUp(rig, GetParam());
    rig.enable();
    rig.start();
    rig.counter = (lives + 1) * kCountersPerLife;
    for (int cycle = 0; cycle < 3; ++cycle) {
        const UDINT before = rig.recorder.Info.TotalSamples;
        rig.run();
        EXPECT_EQ(rig.recorder.Info.TotalSamples, before + 1);
        accepted.push_back(rig.counter);
    }
    rig.stop();
    EXPECT_EQ(rig.recorder.StatusID, 0);

    if (GetParam() == vnDATA_FILE_TYPE_PDF) {
        EXPECT_THAT(intermediateFiles(rig.files), testing::IsEmpty());
    }
    const std::vector<int> found = countersOnDevice(rig.files, GetParam());
    std::cout << lives << " lives, " << cuts << " cut, " << accepted.size() << " accepted samples, "
              << found.size() << " rows\n";
    EXPECT_EQ(checkRows(found, accepted, cuts, cuts), "") << "repeat with " << sweep.repeat();
}

INSTANTIATE_TEST_SUITE_P(Both, PowerCutTest, bothFileTypes(), fileTypeName);

}  // namespace
}  // namespace test
