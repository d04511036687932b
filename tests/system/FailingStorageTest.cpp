// Failing storage: in one short recording with saves, a rotation and a snapshot, the host's nth
// call to files, directories, data objects or documents fails, once or for good, for every n.
// Nothing hangs, a failure that keeps rows from a file shows, and once the storage works again,
// ErrorReset with a new recording, and its end, bring every accepted row into the files.

#include "tests/system/Sweep.h"

namespace test {
namespace {

using Duration = host::Faults::Duration;

class FailingStorageTest : public testing::TestWithParam<VnDataFileTypeEnum> {
protected:
    struct Run {
        std::vector<int> accepted;
        int errors = 0;  // the times that Error rose
        bool ended = true;
    };

    // A slow task keeps the recording short: 20 rows a save, and a document of few calls.
    struct SlowRig : MirroredRig {
        explicit SlowRig(const std::filesystem::path& directory, VnDataFileTypeEnum type)
            : MirroredRig(slowTask(directory)) {
            config.Format.FileType = type;
            config.SaveInterval = 2000;
            config.MaxFileSize = 1;
            recorder.SamplingTime = 100;
        }

        static host::Options slowTask(const std::filesystem::path& directory) {
            host::Options options = steppedOptions(directory);
            options.cycleTime = std::chrono::milliseconds(100);
            return options;
        }
    };

    // One cycle, and what it showed.
    static void cycle(Rig& rig, Run& run) {
        const BOOL hadError = rig.recorder.Error;
        const UDINT before = rig.recorder.Info.TotalSamples;
        rig.run();
        if (rig.recorder.Info.TotalSamples == before + 1) {
            run.accepted.push_back(rig.counter);
        }
        run.errors += rig.recorder.Error && !hadError;
    }

    static void endRecording(Rig& rig, Run& run) {
        rig.recorder.Record = false;
        int cycles = 0;
        do {
            cycle(rig, run);
        } while ((rig.recorder.Recording || rig.recorder.CommandBusy) && ++cycles < 100);
        run.ended &= cycles < 100;
    }

    // The recording: four timed saves, a snapshot, a rotation and the last save.
    static void record(Rig& rig, Run& run) {
        rig.enable();
        rig.recorder.Record = true;
        rig.counter = 1000000;
        for (int i = 1; i <= 80; ++i) {
            rig.recorder.SnapShot = i >= 30 && i < 33;
            cycle(rig, run);
        }
        endRecording(rig, run);
    }
};

// The calls to strike, counted from 1. Of the calls that fill a document's table, many in a row,
// the first and last few and every 16th stand for the others.
std::vector<uint64_t> pointsOf(const std::vector<std::string>& calls) {
    const auto kind = [](const std::string& name) {
        return name == "PdfWriteText" || name == "PdfNextCell" || name == "PdfNextRow" ? "table"
                                                                                       : name;
    };
    std::vector<uint64_t> points;
    for (size_t first = 0, end = 0; first < calls.size(); first = end) {
        while (end < calls.size() && kind(calls[end]) == kind(calls[first])) {
            ++end;
        }
        for (size_t i = first; i < end; ++i) {
            if (i < first + 2 || i + 2 >= end || (i - first) % 16 == 0) {
                points.push_back(i + 1);
            }
        }
    }
    return points;
}

TEST_P(FailingStorageTest, EveryFailingCallIsShownAndLosesNoRow) {
    std::vector<std::string> calls;
    {
        const TemporaryDirectory directory;
        SlowRig rig(directory.path(), GetParam());
        Run run;
        rig.faults().beforeCall([&](const char* name) { calls.emplace_back(name); });
        record(rig, run);
        rig.faults().beforeCall(nullptr);
        ASSERT_EQ(run.errors, 0);
        ASSERT_EQ(checkRows(countersOnDevice(rig.files, GetParam()), run.accepted, 0, 0), "");
        ASSERT_GT(filesIn(rig.files).size(), 2U) << "a rotation and a snapshot";
        if (GetParam() == vnDATA_FILE_TYPE_PDF) {
            ASSERT_THAT(intermediateFiles(rig.files), testing::IsEmpty());
        }
    }

    const std::vector<uint64_t> points = pointsOf(calls);
    const Sweep sweep(static_cast<int>(points.size()));
    int struck = 0;
    for (int step = 1; step <= sweep.steps() && !sweep.timeIsUp(); ++step) {
        if (!sweep.covers(step)) {
            continue;
        }
        const uint64_t n = points.at((step - 1) * points.size() / sweep.steps());
        for (const Duration duration : {Duration::Once, Duration::ForGood}) {
            SCOPED_TRACE(testing::Message()
                         << "call " << n << ", " << calls.at(n - 1)
                         << (duration == Duration::Once ? ", once" : ", for good")
                         << ": repeat with " << sweep.repeat(step));
            ++struck;
            const TemporaryDirectory directory;
            SlowRig rig(directory.path(), GetParam());
            Run run;
            rig.faults().failCall(n, duration);
            record(rig, run);
            ASSERT_TRUE(run.ended) << "the recording does not end";
            if (run.errors == 0) {
                EXPECT_EQ(checkRows(countersOnDevice(rig.files, GetParam()), run.accepted, 0, 0),
                          "")
                    << "and nothing shows";
            }

            // The reset and the new recording in one call: the rows that the failure held up go
            // into the same set of files as the new ones.
            rig.faults().clear();
            if (!rig.recorder.Active) {
                rig.disable();
                rig.enable();
            }
            rig.recorder.ErrorReset = rig.recorder.Record = true;
            for (int i = 0; i < 3; ++i) {
                cycle(rig, run);
                rig.recorder.ErrorReset = false;
            }
            endRecording(rig, run);
            EXPECT_TRUE(run.ended);
            EXPECT_FALSE(rig.recorder.Error) << std::hex << rig.recorder.StatusID;
            if (GetParam() == vnDATA_FILE_TYPE_PDF) {
                EXPECT_THAT(intermediateFiles(rig.files), testing::IsEmpty());
            }
            EXPECT_EQ(
                checkRows(countersOnDevice(rig.files, GetParam()), run.accepted, run.errors, 0), "")
                << rig.faults().lastStruck() << " failed";
        }
    }
    std::cout << calls.size() << " calls in the recording, " << struck << " fault points\n";
}

INSTANTIATE_TEST_SUITE_P(Both, FailingStorageTest, bothFileTypes(), fileTypeName);

}  // namespace
}  // namespace test
