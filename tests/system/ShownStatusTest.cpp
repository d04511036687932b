// What a block shows is true while its cause lasts, and an event tells of a cause once.

#include "tests/system/Rig.h"

namespace test {
namespace {

class ShownStatusTest : public RigTest {
protected:
    ShownStatusTest() { add("counter"); }
};

// A link that goes wrong while the recorder is active shows in every call, whatever the commands
// and ErrorReset do, and the link that comes back leaves a command's error as it was.
TEST_F(ShownStatusTest, ALinkErrorShowsWhileItLastsAndItsEndClearsNothingElse) {
    VnComIdentType other = controller.link("Other");
    const std::pair<VnComIdentType*, DINT> cases[] = {{&other, vnDATA_ERR_VNLINK_CHANGED},
                                                      {nullptr, vnDATA_ERR_VNLINK_NULL}};
    enable();
    for (const auto& [wrong, status] : cases) {
        SCOPED_TRACE(status);
        recorder.VnLink = wrong;
        run();
        EXPECT_EQ(recorder.StatusID, status);
        pulse(recorder.ErrorReset);
        EXPECT_EQ(recorder.StatusID, status);
        pulse(recorder.SnapShot);
        run();
        EXPECT_EQ(recorder.StatusID, status);
        EXPECT_TRUE(recorder.Error);
        EXPECT_EQ(recorder.Info.Diag.StatusID.ID, status);

        // An export that cannot start keeps its error while SnapShot stays high.
        recorder.DeviceName = nullptr;
        recorder.SnapShot = true;
        run();
        recorder.VnLink = &link;
        run(2);
        EXPECT_EQ(recorder.StatusID, vnDATA_ERR_INVALID_FILE_DEV);
        recorder.SnapShot = false;
        recorder.DeviceName = "Disk";
        run(2);
        EXPECT_EQ(recorder.StatusID, 0);
        EXPECT_FALSE(recorder.Error);
    }
}

// The reset lets the new recording start in the same call, and it records.
TEST_F(ShownStatusTest, ErrorResetAndRecordInOneCallAfterAFailedSaveStartARecording) {
    config.SaveInterval = 2000;
    enable();
    start();
    faults().failCallsNamed("FileCreate", 0, host::Faults::ForGood);
    ASSERT_TRUE(runUntil([this] { return recorder.StatusID == vnDATA_ERR_FILE_SYSTEM; }));
    recorder.Record = false;
    run(2);
    faults().clear();

    recorder.ErrorReset = recorder.Record = true;
    run();
    recorder.ErrorReset = false;
    run();
    EXPECT_TRUE(recorder.Recording);
    EXPECT_EQ(recorder.StatusID, 0);
    const UDINT before = recorder.Info.TotalSamples;
    recorder.RecordMode = vnDATA_RECORD_MODE_TRIGGER;
    run(3);
    EXPECT_EQ(recorder.Info.TotalSamples, before + 3);
    stop();
    EXPECT_EQ(recorder.StatusID, 0);
    EXPECT_FALSE(countersIn({"Log.csv"}).empty());
}

// A start that fails in the call of the reset shows why.
TEST_F(ShownStatusTest, AStartRefusedInTheCallOfTheResetShowsWhy) {
    recorder.DeviceName = nullptr;
    enable();
    start();
    ASSERT_EQ(recorder.StatusID, vnDATA_ERR_INVALID_FILE_DEV);
    recorder.Record = false;
    run();
    recorder.ErrorReset = recorder.Record = true;
    run();
    EXPECT_EQ(recorder.StatusID, vnDATA_ERR_INVALID_FILE_DEV);
}

// The registration of a limits block completes in a call of its own, which must not hide limits
// that are out of order.
TEST_F(ShownStatusTest, LimitsOutOfOrderShowWhileTheRegistrationCompletes) {
    REAL level = 0;
    controller.declare("level", &level, IecTypeEnum::Real);
    auto& block = addLimited("level", 2, 1);
    run(2);
    EXPECT_EQ(block.StatusID, vnDATA_ERR_INVALID_LIMITS);
    controller.services().configuration().store(kLink, config);
    recorder.Enable = true;
    for (int call = 0; call < 5; ++call) {
        run();
        EXPECT_EQ(block.StatusID, vnDATA_ERR_INVALID_LIMITS) << "call " << call;
    }
    EXPECT_EQ(recorder.Info.RegisteredPVCount, 2);
}

TEST_F(ShownStatusTest, AnUnknownModeShowsInEveryCallAndSendsItsEventOncePerStart) {
    enable();
    recorder.RecordMode = static_cast<VnDataRecordModeEnum>(7);
    for (int round = 1; round <= 2; ++round) {
        start();
        for (int call = 0; call < 5; ++call) {
            run();
            EXPECT_EQ(recorder.StatusID, vorn::Code::kInvalidValue);
        }
        EXPECT_EQ(events().count(vnDATA_ERR_ACTIVATION), static_cast<size_t>(round));
        recorder.Record = false;
        run(2);
    }
    EXPECT_EQ(recorder.Info.TotalSamples, 0U);
}

}  // namespace
}  // namespace test
