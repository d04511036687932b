// The save plan: a save comes before the record buffer overwrites rows that wait for it, however
// many entries a row takes and however many rows a call of the record mode adds. Where no save
// could come in time, the start is refused.

#include <regex>

#include "tests/system/Sweep.h"

namespace test {
namespace {

namespace fs = std::filesystem;

constexpr VnDataRecordModeEnum kModes[] = {
    vnDATA_RECORD_MODE_TIME,         vnDATA_RECORD_MODE_TRIGGER,
    vnDATA_RECORD_MODE_VALUE,        vnDATA_RECORD_MODE_TIME_TRIGGER,
    vnDATA_RECORD_MODE_TIME_VALUE,   vnDATA_RECORD_MODE_TRIGGER_VALUE,
    vnDATA_RECORD_MODE_TIME_TRIG_VAL};

// The text of the STRING in the row of a counter: it fills the STRING, so that every piece of it is
// recorded, and tells the counter.
std::string textFor(int counter, size_t length) {
    std::string text = "s" + std::to_string(counter);
    text.resize(length, 'x');
    return text;
}

struct TextStore {
    std::array<char, 256> text{};
};

// Records the counter, its mirror and a STRING of `bytes` bytes whose text changes with them. The
// trigger rises in every other cycle, so that every record mode takes as many rows as it can.
struct WideRig : TextStore, MirroredRig {
    WideRig(const fs::path& directory, size_t bytes)
        : MirroredRig(steppedOptions(directory)), length(bytes - 1) {
        controller.declare("text", text.data(), host::PvType::string(length));
        add("text");
        process = [this] {
            mirror = -counter;
            recorder.Trigger = counter % 2 == 0;
            const std::string spelt = textFor(counter, length);
            std::copy(spelt.begin(), spelt.end(), text.begin());
        };
    }

    // Runs a cycle and notes the samples that it took by their counter.
    void cycle() {
        const UDINT before = recorder.Info.TotalSamples;
        run();
        if (recorder.Info.TotalSamples > before) {
            accepted.insert(accepted.end(), recorder.Info.TotalSamples - before, counter);
        }
    }

    // Records for so many cycles; false when the start was refused.
    bool record(VnDataRecordModeEnum mode, int cycles) {
        const size_t refusals = events().count(vorn::Code::kNoSaveIntervalPossible);
        recorder.RecordMode = mode;
        start();
        cycle();
        if (!recorder.Recording) {
            EXPECT_EQ(recorder.StatusID, vnDATA_ERR_RECORD_FAILURE);
            EXPECT_EQ(events().count(vorn::Code::kNoSaveIntervalPossible), refusals + 1);
            EXPECT_EQ(recorder.Info.TotalSamples, 0U);
            stop();
            return false;
        }
        for (int i = 1; i < cycles; ++i) {
            cycle();
        }
        stop();
        return true;
    }

    // The counters of the rows in the files of that type, by file number. Each row must be whole.
    std::vector<int> rowsOnDevice(VnDataFileTypeEnum type) const;

    size_t length;
    std::vector<int> accepted;
};

std::vector<int> WideRig::rowsOnDevice(VnDataFileTypeEnum type) const {
    const bool isPdf = type == vnDATA_FILE_TYPE_PDF;
    const std::regex own(isPdf ? R"(Log(_([0-9]+))?\.pdf)" : R"(Log(_([0-9]+))?\.csv)");
    std::map<long, std::string> ordered;
    for (const std::string& name : filesIn(files)) {
        std::smatch parts;
        if (std::regex_match(name, parts, own)) {
            ordered[parts[2].matched ? std::stol(parts[2]) : 0] = name;
        }
    }

    std::vector<int> counters;
    for (const auto& [number, name] : ordered) {
        if (!isPdf) {
            for (const auto& cells : rowsOf(name)) {
                const int counter = std::stoi(cells.at(1));
                EXPECT_THAT(cells, testing::ElementsAre("at", cells[1], std::to_string(-counter),
                                                        textFor(counter, length)))
                    << name;
                counters.push_back(counter);
            }
            continue;
        }
        // A wide table is laid out in bands, each beginning with the time stamp; the first has the
        // counter and its mirror.
        std::istringstream lines(
            runCommand("pdftotext -layout '" + (files / name).string() + "' -").output);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string at, counter, mirror;
            if (words >> at >> counter >> mirror && at == "at" &&
                counter.find_first_not_of("0123456789") == std::string::npos &&
                mirror == "-" + counter) {
                counters.push_back(std::stoi(counter));
            }
        }
    }
    return counters;
}

// Where the rows found first differ from the samples accepted; empty if they do not.
std::string compare(const std::vector<int>& found, const std::vector<int>& accepted) {
    const auto [inFound, inAccepted] = std::ranges::mismatch(found, accepted);
    if (inFound == found.end() && inAccepted == accepted.end()) {
        return {};
    }
    const auto at = inAccepted - accepted.begin();
    return std::to_string(accepted.size()) + " samples accepted, " + std::to_string(found.size()) +
           " rows found; from sample " + std::to_string(at) + " (counter " +
           (inAccepted == accepted.end() ? "none" : std::to_string(*inAccepted)) +
           ") on they differ";
}

TEST(SavePlanTest, EveryEntryOfALongStringCountsForTheSaveInterval) {
    // Each row takes 11 entries: the time stamp, the counter, its mirror and eight for the text.
    // 20 kB hold 154 rows, which are not enough for the shortest interval; 50 kB hold 387 rows,
    // and a save every 3 s takes 300.
    const struct {
        UINT bufferSize;
        TIME saveInterval;
        bool starts;
        DINT status;
    } cases[] = {
        {20, 0, false, vnDATA_ERR_RECORD_FAILURE},
        {20, 10000, false, vnDATA_ERR_RECORD_FAILURE},
        {50, 0, true, 0},
        {50, 10000, true, vnDATA_WRN_SAVE_INTERVAL},
    };
    for (const auto& each : cases) {
        const TemporaryDirectory directory;
        WideRig rig(directory.path(), 81);
        rig.config.BufferSize = each.bufferSize;
        rig.config.SaveInterval = each.saveInterval;
        rig.enable();
        rig.recorder.RecordMode = vnDATA_RECORD_MODE_TIME;
        rig.start();
        EXPECT_EQ(rig.recorder.StatusID, each.status) << each.bufferSize << " kB";
        for (int i = 0; i < 1000; ++i) {
            rig.cycle();
        }
        rig.stop();
        EXPECT_EQ(rig.accepted.size(), each.starts ? 1000U : 0U) << each.bufferSize << " kB";
        EXPECT_EQ(compare(rig.rowsOnDevice(vnDATA_FILE_TYPE_CSV), rig.accepted), "")
            << each.bufferSize << " kB, " << each.saveInterval << " ms";
    }
}

TEST(SavePlanTest, ACombinedModeSavesForAllTheRowsThatItsCallsTake) {
    // 40 kB hold 852 rows of four entries; a call takes up to three.
    for (const auto mode : {vnDATA_RECORD_MODE_TIME_TRIGGER, vnDATA_RECORD_MODE_TIME_VALUE,
                            vnDATA_RECORD_MODE_TRIGGER_VALUE, vnDATA_RECORD_MODE_TIME_TRIG_VAL}) {
        const TemporaryDirectory directory;
        WideRig rig(directory.path(), 11);
        rig.config.BufferSize = 40;
        rig.config.SaveInterval = 0;
        rig.enable();
        ASSERT_TRUE(rig.record(mode, 1500)) << "mode " << mode;
        EXPECT_EQ(rig.recorder.StatusID, 0) << "mode " << mode;
        EXPECT_EQ(compare(rig.rowsOnDevice(vnDATA_FILE_TYPE_CSV), rig.accepted), "")
            << "mode " << mode;
    }
}

// Recordings in every record mode, with STRINGs of several widths beside the numbers, and with the
// interval chosen by the recorder or asked for. The buffer holds about 700 rows, and each recording
// takes half as many again.
class SavePlanSweep : public testing::TestWithParam<VnDataFileTypeEnum> {};

TEST_P(SavePlanSweep, EveryAcceptedSampleReachesTheFilesOrTheStartIsRefused) {
    const struct {
        size_t bytes;
        UINT bufferSize;  // kB
    } widths[] = {{11, 33}, {12, 41}, {80, 91}, {254, 222}};
    constexpr TIME kIntervals[] = {0, 5000};
    constexpr int kSteps = std::size(widths) * std::size(kIntervals) * std::size(kModes);
    const Sweep sweep(kSteps);
    const int stride = std::max(1, kSteps / sweep.steps());  // a slower build takes every nth step
    const bool isAlone = !sweep.covers(0);                   // one step is asked for

    int step = 0;
    int tried = 0;
    int started = 0;
    for (const auto& width : widths) {
        for (const TIME interval : kIntervals) {
            for (const VnDataRecordModeEnum mode : kModes) {
                ++step;
                if (!sweep.covers(step) || (!isAlone && (step - 1) % stride != 0) ||
                    sweep.timeIsUp()) {
                    continue;
                }
                ++tried;
                const TemporaryDirectory directory;
                WideRig rig(directory.path(), width.bytes);
                rig.config.Format.FileType = GetParam();
                rig.config.BufferSize = width.bufferSize;
                rig.config.SaveInterval = interval;
                rig.config.MaxNumberOfFiles = 1000;
                rig.enable();

                const double rowsPerCall = mode == vnDATA_RECORD_MODE_TRIGGER ? 0.5 : 1.0;
                const int cycles = static_cast<int>(1.5 * 700 / rowsPerCall);
                if (!rig.record(mode, cycles)) {
                    continue;
                }
                ++started;
                EXPECT_FALSE(rig.recorder.Error) << "step " << step;
                EXPECT_EQ(compare(rig.rowsOnDevice(GetParam()), rig.accepted), "")
                    << width.bytes << " bytes, interval " << interval << " ms, mode " << mode
                    << "; repeat with " << sweep.repeat(step);
            }
        }
    }
    std::cout << tried << " recordings, " << started << " started\n";
    EXPECT_GT(started, 0);
}

INSTANTIATE_TEST_SUITE_P(Both, SavePlanSweep, bothFileTypes(), fileTypeName);

}  // namespace
}  // namespace test
