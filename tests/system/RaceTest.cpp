// Races: the blocks driven by seeded random inputs, with the background on a thread of its own.
// The sanitizers of the asan and tsan builds watch every access; after every cycle, what a block
// shows is checked against what lasts; afterwards, recording works.

#include <atomic>
#include <random>

#include "tests/system/Sweep.h"

#if defined(__SANITIZE_THREAD__)
extern "C" void AnnotateIgnoreReadsBegin(const char* file, int line);
extern "C" void AnnotateIgnoreReadsEnd(const char* file, int line);
extern "C" void AnnotateIgnoreWritesBegin(const char* file, int line);
extern "C" void AnnotateIgnoreWritesEnd(const char* file, int line);
#endif

namespace test {
namespace {

// The background is meant to write some members of a block's instance: activation sets Active and
// Error, and shutdown resets Record, SnapShot, ErrorReset and the outputs. The program's accesses
// to these members, and to nothing else, are left unwatched by the thread sanitizer.
class Unwatched {
public:
#if defined(__SANITIZE_THREAD__)
    Unwatched() {
        AnnotateIgnoreReadsBegin(__FILE__, __LINE__);
        AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
    }
    ~Unwatched() {
        AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
        AnnotateIgnoreReadsEnd(__FILE__, __LINE__);
    }
#else
    Unwatched() {}
    ~Unwatched() {}
#endif
    Unwatched(const Unwatched&) = delete;
    Unwatched& operator=(const Unwatched&) = delete;
};

// Whether the block is neither on its way to active nor to idle.
template <class Block>
bool settled(const Block& block) {
    const BOOL enabled = block.Enable;
    const Unwatched unwatched;
    return enabled == block.Active || block.Error;
}

// Whether the block is active and enabled, so that its calls run its component and only they
// write its outputs.
template <class Block>
bool isRunning(const Block& block) {
    constexpr uint32_t kRunning = 3;
    return block.Enable && std::atomic_ref(block.Internal[1]).load() == kRunning;
}

// A control program that changes the blocks' inputs in its cycle at any moment, also while a block
// is on its way to active or to idle and the background creates or recycles its component.
class RandomProgram {
public:
    RandomProgram(Rig& rig, INT& value, unsigned seed, bool withScreens)
        : rig_(rig), value_(value), random_(seed), withScreens_(withScreens) {}

    void cycle() {
        driveRecorder_();
        driveConfiguration_();
        driveRegistrations_();
        driveScreens_();
        driveLinks_();
    }

    int recording = 0;
    int registered = 0;

private:
    bool oneIn(unsigned chances) { return random_() % chances == 0; }

    template <class Choices>
    auto pick(const Choices& choices) {
        return choices[random_() % std::size(choices)];
    }

    void driveRecorder_() {
        static constexpr const char* kDevices[] = {"Disk", "Disk", "Disk", "", nullptr, "Nowhere"};
        struct VnDataRecorder& recorder = rig_.recorder;
        recorder.Enable ^= oneIn(300);
        recorder.Trigger ^= oneIn(3);
        const bool toggles[] = {oneIn(60), oneIn(40), oneIn(30)};
        {
            const Unwatched unwatched;
            recorder.Record ^= toggles[0];
            recorder.SnapShot ^= toggles[1];
            recorder.ErrorReset ^= toggles[2];
            recording += recorder.Recording;
            registered += recorder.Info.RegisteredPVCount > 0;
        }
        if (oneIn(100)) {
            recorder.RecordMode = static_cast<VnDataRecordModeEnum>(random_() % 7);
            recorder.SamplingTime = pick(std::array{10, 20, 50});
            recorder.DeviceName = pick(kDevices);
            recorder.Header = oneIn(2) ? &rig_.header : nullptr;
        }
        value_ = static_cast<INT>(random_() % 4);
    }

    void driveConfiguration_() {
        static constexpr const char* kPatterns[] = {"Log.csv", "Run_%S.csv", "", "../Out.csv",
                                                    "%%%%"};
        auto& configuration = rig_.configuration;
        configuration.Enable ^= oneIn(200);
        configuration.Load ^= oneIn(25);
        configuration.Save ^= oneIn(25);
        const bool toggle = oneIn(30);
        {
            const Unwatched unwatched;
            configuration.ErrorReset ^= toggle;
        }
        // The configuration variable is the program's while no command runs.
        if (!configuration.CommandBusy && !configuration.Load && settled(configuration) &&
            oneIn(40)) {
            auto& config = rig_.config;
            config.Format.FileType = static_cast<VnDataFileTypeEnum>(random_() % 2);
            config.BufferSize = random_() % 120;
            config.MaxFileSize = random_() % 8;
            config.SaveInterval = pick(std::array{0, 2000, 5000});
            config.PowerFailSafe = oneIn(2);
            config.AutoSave = !oneIn(5);
            config.OverwriteOldestFile = oneIn(2);
            strcpy(config.FileNamePattern, pick(kPatterns));
        }
    }

    void driveRegistrations_() {
        static constexpr const char* kNames[] = {"counter", "value", "value",
                                                 "missing", "",      nullptr};
        static constexpr const char* kTexts[] = {"mm", "", nullptr,
                                                 "a text longer than any unit or description "
                                                 "that a column may have, cut off"};
        for (struct VnDataRegPar* block : {&rig_.registrations[0], &rig_.registrations[1]}) {
            block->Enable ^= oneIn(80);
            const bool reset = oneIn(30);
            {
                const Unwatched unwatched;
                block->ErrorReset ^= reset;
            }
            if (oneIn(40)) {
                block->PVName = pick(kNames);
                block->Unit = pick(kTexts);
                block->Description = pick(kTexts);
                block->ScaleFactor = pick(std::array{0.0F, 1.0F});  // both unscaled
            }
        }
        auto& limited = rig_.limits.front();
        limited.Enable ^= oneIn(80);
        if (oneIn(20)) {
            limited.UpperLimit = static_cast<LREAL>(random_() % 20000);
            limited.LowerLimit = static_cast<LREAL>(random_() % 20000);
        }
        rig_.limits.back().Enable ^= oneIn(200);
    }

    // A running block's link goes wrong at times, and comes back; a block that is not running
    // gets the right one, so that it is set up on the link of the rig.
    void driveLinks_() {
        driveLink_(rig_.recorder);
        for (auto& block : rig_.registrations) {
            driveLink_(block);
        }
        for (auto& block : rig_.limits) {
            driveLink_(block);
        }
        driveLink_(rig_.table);
        driveLink_(rig_.statistics);
    }

    template <class Block>
    void driveLink_(Block& block) {
        if (!isRunning(block)) {
            block.VnLink = &rig_.link;
        } else if (oneIn(150)) {
            block.VnLink =
                pick(std::array<VnComIdentType*, 4>{&rig_.link, &rig_.link, &other_, nullptr});
        }
    }

    void driveScreens_() {
        static constexpr const char* kLanguages[] = {"", "en|imperial", "de"};
        if (settled(rig_.table)) {
            rig_.table.Enable ^= withScreens_ && oneIn(100);
            rig_.tableScreen.Refresh ^= oneIn(10);
            rig_.tableScreen.AutoRefresh ^= oneIn(50);
        }
        rig_.statistics.Enable ^= withScreens_ && settled(rig_.statistics) && oneIn(100);
        if (oneIn(200)) {
            strcpy(rig_.tableScreen.Language, pick(kLanguages));
            strcpy(rig_.statisticsScreen.Language, pick(kLanguages));
        }
    }

    Rig& rig_;
    INT& value_;
    std::minstd_rand random_;
    bool withScreens_;
    VnComIdentType other_ = rig_.controller.link("Other");
};

// Watches, after every cycle, that a running block whose cause of error lasts shows it: a link that
// is null or not the one that the block was set up on, and the limits of a limits block that are
// not in order. Another error may be shown in place of the limits', never none.
class LastingCauseWatch {
public:
    LastingCauseWatch(Rig& rig, std::string repeat) : rig_(rig), repeat_(std::move(repeat)) {}

    void check(int cycle) {
        expectLinkShown_(rig_.recorder, "recorder", cycle);
        for (const auto& block : rig_.registrations) {
            expectLinkShown_(block, "registration", cycle);
        }
        for (const auto& block : rig_.limits) {
            if (expectLinkShown_(block, "limits", cycle) &&
                !(block.LowerLimit <= block.UpperLimit)) {
                const Unwatched unwatched;
                EXPECT_TRUE(block.Error)
                    << "limits " << block.LowerLimit << " to " << block.UpperLimit << " show 0x"
                    << std::hex << block.StatusID << " in cycle " << std::dec << cycle
                    << "; repeat with " << repeat_;
            }
        }
        expectLinkShown_(rig_.table, "table", cycle);
        expectLinkShown_(rig_.statistics, "statistics", cycle);
    }

private:
    // Whether the block runs on its own link.
    template <class Block>
    bool expectLinkShown_(const Block& block, const char* name, int cycle) {
        if (!isRunning(block)) {
            return false;
        }
        if (block.VnLink == &rig_.link) {
            return true;
        }
        const DINT expected =
            block.VnLink == nullptr ? vnDATA_ERR_VNLINK_NULL : vnDATA_ERR_VNLINK_CHANGED;
        const Unwatched unwatched;
        EXPECT_EQ(block.StatusID, expected)
            << name << " in cycle " << cycle << "; repeat with " << repeat_;
        return false;
    }

    Rig& rig_;
    std::string repeat_;
};

// Watches "LimitViolated" after every cycle: it changes only when the first column leaves its
// limits or the last one comes back, and from the second cycle in which the recorder and the limits
// blocks rate the values with the same limits, it is set exactly while a limits block shows a
// violation. The limits blocks name every column that can have limits; one that has not rated its
// column in the cycle leaves the output as before() made it.
class LimitAlarmWatch {
public:
    LimitAlarmWatch(Rig& rig, std::string repeat)
        : rig_(rig), repeat_(std::move(repeat)), last_(rig.alarm("LimitViolated")) {}

    void before() {
        shown_.clear();
        for (auto& block : rig_.limits) {
            shown_.push_back(std::exchange(block.LimitStatus, kUnrated));
        }
    }

    void check(int cycle) {
        const host::AlarmState now = rig_.alarm("LimitViolated");
        const bool changed = now.isSet != last_.isSet;
        EXPECT_EQ(now.sets - last_.sets, changed && now.isSet ? 1U : 0U)
            << "cycle " << cycle << "; repeat with " << repeat_;
        EXPECT_LE(now.resets - last_.resets, 1U)
            << "cycle " << cycle << "; repeat with " << repeat_;
        EXPECT_TRUE(!changed || now.isSet || now.resets > last_.resets)
            << "cycle " << cycle << "; repeat with " << repeat_;
        last_ = now;

        bool areRated = true;
        for (size_t i = 0; i < rig_.limits.size(); ++i) {
            auto& block = rig_.limits[i];
            if (block.LimitStatus == kUnrated) {
                areRated = false;
                block.LimitStatus = shown_[i];
            }
        }
        // A block that has just handed its limits over, or a recorder that has just begun to rate,
        // meets the other in the next cycle: the recorder rates when it is called, before them.
        const std::vector<std::pair<LREAL, LREAL>> limits = limits_();
        const bool isRating = areRated && isRating_();
        if (std::exchange(wasRating_, isRating) && isRating && limits == lastLimits_) {
            bool isRated = false;
            bool isViolated = false;
            for (const auto& block : rig_.limits) {
                isRated |= block.LimitStatus != vnDATA_NO_LIMITS_CONFIGURED;
                isViolated |= block.LimitStatus == vnDATA_UPPER_LIMIT_VIOLATED ||
                              block.LimitStatus == vnDATA_LOWER_LIMIT_VIOLATED;
            }
            if (isRated) {
                EXPECT_EQ(now.isSet, isViolated)
                    << "cycle " << cycle << "; repeat with " << repeat_;
            }
        }
        lastLimits_ = limits;
    }

private:
    // The recorder rated the values with the limits of the cycle before, so those must be the ones
    // that the blocks have just rated with.
    std::vector<std::pair<LREAL, LREAL>> limits_() const {
        std::vector<std::pair<LREAL, LREAL>> limits;
        for (const auto& block : rig_.limits) {
            limits.emplace_back(block.LowerLimit, block.UpperLimit);
        }
        return limits;
    }

    // The recorder rates only in the calls that run its component.
    bool isRating_() const {
        const Unwatched unwatched;
        bool isRating = isRunning(rig_.recorder) && rig_.recorder.Recording;
        for (const auto& block : rig_.limits) {
            isRating &= block.Active && block.LowerLimit <= block.UpperLimit;
        }
        return isRating;
    }

    static constexpr auto kUnrated = static_cast<VnDataPVItemLimitEnum>(99);

    Rig& rig_;
    std::string repeat_;
    std::vector<VnDataPVItemLimitEnum> shown_;
    host::AlarmState last_;
    std::vector<std::pair<LREAL, LREAL>> lastLimits_;
    bool wasRating_ = false;  // in the cycle before
};

// No component, and the driver idle: as a fresh instance.
template <class Block>
bool isIdle(const Block& block) {
    return std::atomic_ref(block.Internal[0]).load() == 0 &&
           std::atomic_ref(block.Internal[1]).load() == 0;
}

// Everything off, and one plain recording.
void expectAPlainRecording(Rig& rig, const Sweep& sweep) {
    struct VnDataRegPar& counter = rig.registrations[0];
    rig.recorder.VnLink = rig.table.VnLink = rig.statistics.VnLink = &rig.link;
    for (auto& block : rig.registrations) {
        block.VnLink = &rig.link;
    }
    for (auto& block : rig.limits) {
        block.VnLink = &rig.link;
    }
    rig.recorder.Record = false;
    rig.configuration.Enable = false;
    rig.table.Enable = rig.statistics.Enable = false;
    counter.Enable = rig.registrations[1].Enable = false;
    rig.limits.front().Enable = rig.limits.back().Enable = false;
    rig.disable();
    // A recorder that is not active may still be on its way to active, with the configuration of
    // the race: it must be gone before the plain one is stored.
    ASSERT_TRUE(rig.runUntil([&] {
        return isIdle(rig.recorder) && isIdle(rig.configuration) && isIdle(counter) &&
               isIdle(rig.registrations[1]) && isIdle(rig.limits.front()) &&
               isIdle(rig.limits.back()) && isIdle(rig.table) && isIdle(rig.statistics);
    }));
    rig.config = VnDataRecorderConfigInitial();
    strcpy(rig.config.FileNamePattern, "Last.csv");
    rig.recorder.DeviceName = "Disk";
    rig.recorder.RecordMode = vnDATA_RECORD_MODE_TIME;
    rig.recorder.SamplingTime = 10;
    counter.PVName = "counter";
    counter.Enable = true;
    rig.enable();
    ASSERT_TRUE(rig.runUntil([&] { return rig.recorder.Info.RegisteredPVCount == 1; }, 100))
        << "the registration shows 0x" << std::hex << counter.StatusID << "; repeat with "
        << sweep.repeat();
    rig.pulse(rig.recorder.ErrorReset);
    rig.start();
    const DINT first = rig.counter + 1;
    rig.run(5);
    rig.stop();
    EXPECT_EQ(rig.countersIn({"Last.csv"}), sequence(first, first + 4))
        << readFile(rig.files / "Last.csv") << "repeat with " << sweep.repeat();
}

// All six blocks; the two screens only if `withScreens`. With `headerPvs`, documents whose header
// shows PVs that the program writes in every cycle, one of them 8 bytes long.
void raceTheBlocks(bool withScreens, bool headerPvs = false) {
    const TemporaryDirectory directory;
    Rig rig({.directory = directory.path(), .time = host::Time::Simulated});
    INT value = 0;
    LREAL level = 0;
    rig.controller.declare("value", &value, IecTypeEnum::Int);
    rig.controller.declare("level", &level, IecTypeEnum::Lreal);
    if (headerPvs) {
        rig.config.Format.FileType = vnDATA_FILE_TYPE_PDF;
        rig.config.Format.Header.Type = vnDATA_HEADER_USER_DEFINED;
        strcpy(rig.config.Format.Header.Row[0].Text, "Level {::level} of {::value}, {::counter}");
    }
    rig.config.SaveInterval = 2000;
    rig.config.MaxFileSize = 2;
    rig.configuration.Enable = true;
    rig.add("counter");
    rig.add("value");
    rig.addLimited("counter", 0, 100);
    rig.addLimited("value", 0, 2);
    rig.enable();

    const Sweep sweep(20000);
    RandomProgram program(rig, value, sweep.seed(), withScreens);
    std::minstd_rand background(sweep.seed());
    rig.process = [&] {
        program.cycle();
        level = rig.counter * 1.0e300;
    };
    LimitAlarmWatch limitAlarm(rig, sweep.repeat());
    LastingCauseWatch lastingCauses(rig, sweep.repeat());
    int cycle = 1;
    for (; cycle <= sweep.steps() && !sweep.timeIsUp(); ++cycle) {
        limitAlarm.before();
        rig.call();
        limitAlarm.check(cycle);
        lastingCauses.check(cycle);
        if (background() % 100 == 0) {
            rig.controller.finishBackground();
        }
    }
    rig.process = [] {};
    expectAPlainRecording(rig, sweep);
    std::cout << cycle - 1 << " cycles, " << program.recording << " recording, "
              << program.registered << " with PVs registered\n";
}

TEST(Race, RandomInputsBesideTheBackgroundThreadLeaveTheBlocksAbleToRecord) {
    raceTheBlocks(false);
}

// The two screens as well: they read the registered PVs while the background adds and removes
// columns.
TEST(Race, AndTheScreensToo) {
    raceTheBlocks(true);
}

// A document's header shows PVs that the program writes meanwhile.
TEST(Race, AndPdfDocumentsWithPvsInTheirHeader) {
    raceTheBlocks(false, true);
}

}  // namespace
}  // namespace test
