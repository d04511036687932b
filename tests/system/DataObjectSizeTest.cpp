// A power-fail-safe buffer found after a restart at another size than the configuration asks for,
// because it was cut short or made before BufferSize changed. It keeps its rows, and once it holds
// none it is made again at the size asked for.

#include <deque>

#include "tests/system/Rig.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using vorn::Code::kNoSaveIntervalPossible;

constexpr uintmax_t kObjectHeader = 12;  // the identifier and "Line"

class DataObjectSizeTest : public testing::Test {
protected:
    // A controller on a fresh directory with a recorder of "counter".
    Rig& boot(uint32_t kilobytes) {
        directories_.emplace_back();
        return start_(kilobytes);
    }

    // Another controller on what a power cut would leave of the last one: a copy of its directory,
    // in which `damage` may change the data object.
    Rig& restart(uint32_t kilobytes, const std::function<void(const fs::path&)>& damage = {}) {
        const fs::path object = objectPath(*rig_);
        const fs::path& before = directories_.back().path();
        const fs::path& after = directories_.emplace_back().path();
        copyDirectory(before, after);
        if (damage) {
            damage(after / fs::relative(object, before));
        }
        return start_(kilobytes);
    }

    static fs::path objectPath(Rig& rig) {
        host::DataObjects& objects = rig.controller.system().dataObjects();
        EXPECT_THAT(objects.names(), ElementsAre("vndata$0"));
        return objects.path("vndata$0");
    }

    static uintmax_t objectSize(Rig& rig) { return fs::file_size(objectPath(rig)); }

private:
    Rig& start_(uint32_t kilobytes) {
        rig_.reset();
        rig_ = std::make_unique<Rig>(steppedOptions(directories_.back().path()));
        rig_->config.BufferSize = kilobytes;
        rig_->config.SaveInterval = 2000;
        rig_->add("counter");
        return *rig_;
    }

    std::deque<TemporaryDirectory> directories_;
    std::unique_ptr<Rig> rig_;
};

TEST_F(DataObjectSizeTest, AnObjectCutShortIsMadeAgainAtItsSizeAndRecords) {
    Rig& before = boot(100);
    before.enable();
    before.start();
    before.run(150);

    // 4 kB would hold rows for 1.4 s, too few for a save every 2.66 s.
    Rig& rig = restart(100, [](const fs::path& object) { fs::resize_file(object, 4096); });
    rig.enable();
    EXPECT_EQ(objectSize(rig), kObjectHeader + 100 * 1024);
    rig.start();
    rig.counter = 0;
    rig.run(5);
    EXPECT_TRUE(rig.recorder.Recording);
    rig.stop();
    EXPECT_EQ(rig.recorder.StatusID, 0);
    EXPECT_EQ(rig.countersIn({"Log.csv"}), sequence(1, 5));
    EXPECT_EQ(rig.events().count(kNoSaveIntervalPossible), 0U);
}

TEST_F(DataObjectSizeTest, AnEmptyObjectOfAnotherSizeIsMadeAgainWithTheRecordersWords) {
    Rig& before = boot(100);
    before.recorder.RecordMode = vnDATA_RECORD_MODE_TRIGGER;
    before.enable();
    before.start();
    for (int i = 0; i < 3; ++i) {
        before.pulse(before.recorder.Trigger);
    }
    ASSERT_TRUE(before.runUntil([&] { return !filesIn(before.files).empty(); }));
    ASSERT_EQ(before.countersIn({"Log.csv"}).size(), 3U);

    Rig& rig = restart(20);
    rig.recorder.RecordMode = vnDATA_RECORD_MODE_TRIGGER;
    rig.enable();
    EXPECT_EQ(objectSize(rig), kObjectHeader + 20 * 1024);
    EXPECT_EQ(rig.recorder.Info.TotalSamples, 3U);
    rig.start();
    rig.pulse(rig.recorder.Trigger);
    rig.stop();
    EXPECT_THAT(filesIn(rig.files), ElementsAre("Log.csv"));
    EXPECT_EQ(rig.countersIn({"Log.csv"}).size(), 4U);
}

TEST_F(DataObjectSizeTest, AShortObjectKeepsItsRowsUntilTheyAreSavedThenItIsMadeAgain) {
    Rig& before = boot(2);
    before.config.AutoSave = false;
    before.enable();
    before.start();
    before.counter = 0;
    before.run(20);

    Rig& rig = restart(100);
    rig.enable();
    EXPECT_EQ(objectSize(rig), kObjectHeader + 2 * 1024);
    rig.start();
    rig.run();
    EXPECT_EQ(rig.recorder.StatusID, vnDATA_ERR_RECORD_FAILURE);
    EXPECT_FALSE(rig.recorder.Recording);
    EXPECT_THAT(rig.events().events(kNoSaveIntervalPossible),
                ElementsAre(host::EventRecord{
                    kNoSaveIntervalPossible, Rig::kLink, {std::string("-"), 2U, 1U}}));
    rig.stop();
    EXPECT_EQ(rig.countersIn({"Log.csv"}), sequence(1, 20));

    Rig& again = restart(100);
    again.enable();
    EXPECT_EQ(objectSize(again), kObjectHeader + 100 * 1024);
    again.start();
    again.counter = 20;
    again.run(3);
    again.stop();
    EXPECT_EQ(again.recorder.StatusID, 0);
    EXPECT_EQ(again.countersIn(filesIn(again.files)), sequence(1, 23));
}

TEST_F(DataObjectSizeTest, AnObjectThatCannotBeMadeAgainLeavesTheRecorderRecording) {
    for (const bool isDeleteFailing : {true, false}) {
        SCOPED_TRACE(isDeleteFailing ? "not deleted" : "not created");
        boot(100).enable();
        Rig& rig = restart(20);
        rig.faults().failCallsNamed(isDeleteFailing ? "DatObjDelete" : "DatObjCreate");
        rig.enable();
        if (isDeleteFailing) {
            EXPECT_EQ(objectSize(rig), kObjectHeader + 100 * 1024);
        } else {
            EXPECT_THAT(rig.controller.system().dataObjects().names(), testing::IsEmpty());
        }
        EXPECT_EQ(rig.events().count(vorn::Code::kNoPowerFailSafeMemory),
                  isDeleteFailing ? 0U : 1U);
        rig.start();
        rig.counter = 0;
        rig.run(3);
        rig.stop();
        EXPECT_EQ(rig.countersIn({"Log.csv"}), sequence(1, 3));
    }
}

}  // namespace
}  // namespace test
