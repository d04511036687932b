/*
 * Drives a recorder and its registration blocks through controller cycles and checks which PVs
 * become columns, when these may come and go, and how limits are rated. The fixture declares
 * variables by name; a test adds blocks through the rig, runs cycles, and reads the outcome from
 * the blocks, the recorder's Info, the alarm, the table or Log.csv. The number and order of cycles
 * matter, because a registration is posted in one call and settled in a later one.
 */
#include <cmath>
#include <functional>

#include "tests/system/Rig.h"

namespace test {
namespace {

using host::PvType;
using testing::ElementsAre;
using testing::HasSubstr;

// The variables are declared by address, so a value that a test writes to motor is what the
// recorder reads at its next sample. A block can name a whole structure, motor, or a single
// member, motor.speed.
class RegistrationTest : public RigTest {
protected:
    RegistrationTest() {
        controller.declare("motor", &motor,
                           PvType::structure(sizeof motor, {{"speed", 0, IecTypeEnum::Real},
                                                            {"speedMax", 4, IecTypeEnum::Real}}));
        // The controller knows this name, but its type cannot be recorded, so registering it ends
        // in the same status as an unknown name.
        controller.declare("wide", &wide, IecTypeEnum::Ulint);
        // One unsuitable member is enough to have the whole structure refused, while mixed.speed
        // can still be registered alone. The offset comes from offsetof because padding may stand
        // between the REAL and the wider ULINT.
        controller.declare(
            "mixed", &mixed,
            PvType::structure(sizeof mixed, {{"speed", 0, IecTypeEnum::Real},
                                             {"wide", offsetof(Mixed, wide), IecTypeEnum::Ulint}}));
    }

    // Counts leaves, not blocks: a single block for motor adds two.
    int pvCount() const { return recorder.Info.RegisteredPVCount; }

    struct {
        REAL speed = 15;
        REAL speedMax = 30;
    } motor;
    ULINT wide = 0;
    struct Mixed {
        REAL speed = 1;
        ULINT wide = 2;  // cannot be recorded
    } mixed;
};

TEST_F(RegistrationTest, EitherBlockMayComeFirstAndANewRecorderGetsThePvsAgain) {
    // With no recorder enabled a block waits, active and without error, and registers by itself
    // once there is one.
    auto& early = add("counter");
    run(3);
    EXPECT_TRUE(early.Active && !early.Error);
    EXPECT_EQ(early.StatusID, vnDATA_INF_WAIT_RECORDER_FB);

    enable();
    // The blanks around the name are ignored. The limits hold for both leaves: speed, 15, lies
    // within 0 to 20, but speedMax, 30, does not.
    auto& late = addLimited(" motor ", 0, 20);
    run(2);
    EXPECT_EQ(early.StatusID, 0);
    EXPECT_TRUE(late.Active && late.StatusID == 0);
    EXPECT_EQ(pvCount(), 3);

    // Neither block is touched while the recorder goes off and on, so the registrations have to be
    // renewed without help from the program.
    disable();
    enable();
    run();
    EXPECT_EQ(early.StatusID | late.StatusID, 0);
    start();
    run();
    EXPECT_TRUE(recorder.Info.ValueOutsideLimits) << "the limits are back, on every leaf";
    stop();
    EXPECT_THAT(rowsOf("Log.csv"), ElementsAre(ElementsAre(testing::_, testing::_, "15", "30")));

    late.Enable = false;
    run(2);
    EXPECT_EQ(pvCount(), 1);
}

TEST_F(RegistrationTest, ABadNameShowsItsStatusUntilItIsPutRight) {
    const std::pair<const char*, DINT> cases[] = {
        {nullptr, vnDATA_ERR_PV_NAME_NULL},        {"nobody", vnDATA_ERR_REGISTERING_PV},
        {"wide", vnDATA_ERR_REGISTERING_PV},       {"mixed", vnDATA_ERR_REGISTERING_PV},
        {"motor.speed", vnDATA_ERR_PV_REGISTERED}, {"motor", vnDATA_ERR_PV_REGISTERED},
    };
    // Takes motor.speed first, so that the last two cases meet a registered PV: the same leaf by
    // its name, and motor, which contains it.
    add("motor.speed");
    enable();
    auto& block = add(nullptr);
    for (const auto& [name, status] : cases) {
        block.PVName = name;
        block.Enable = true;
        run(2);
        EXPECT_EQ(block.StatusID, status) << (name != nullptr ? name : "null");
        EXPECT_TRUE(block.Error && !block.Active);
        block.Enable = false;
        run(2);
        // The count also shows that a refused structure leaves nothing behind: mixed.speed could
        // be recorded, but does not stay when mixed is refused.
        EXPECT_EQ(pvCount(), 1);
    }

    block.PVName = "counter";
    block.Enable = true;
    run(2);
    start();
    run();
    stop();
    EXPECT_THAT(readFile(files / "Log.csv"), HasSubstr("Timestamp;motor.speed;counter;"));
}

TEST_F(RegistrationTest, NameUnitAndDescriptionAreCutToTheirLengths) {
    // The declared name has 100 characters and the block is given 120, so status 0 is possible
    // only if the name is cut to 100 before it is looked up.
    const std::string name(100, 'n');
    controller.declare(name, &motor.speed, IecTypeEnum::Real);
    const std::string longerName = name + std::string(20, 'x');
    // Each x stands beyond the length that is kept: the unit is 30 long and keeps 20, the
    // description is 60 long and keeps 50.
    const std::string unit = std::string(20, 'u') + std::string(10, 'x');
    const std::string description = std::string(50, 'd') + std::string(10, 'x');
    enable();
    auto& block = add(longerName.c_str(), unit.c_str(), description.c_str());
    run(2);
    EXPECT_EQ(block.StatusID, 0);
    start();
    run();
    stop();
    EXPECT_THAT(readFile(files / "Log.csv"),
                HasSubstr(";" + description.substr(0, 50) + " [" + unit.substr(0, 20) + "];\r\n"));
}

// A cut that would divide a character leaves it out whole.
TEST_F(RegistrationTest, UnitAndDescriptionAreCutInWholeCharacters) {
    // In UTF-8 the last character takes bytes 50 and 51, so a limit of 50 leaves 49. In the unit,
    // 17 letters and signs and the two bytes of the raised three make 19; the next character would
    // end at 21, past the limit of 20, and is dropped.
    const std::string description = std::string(49, 'd') + "\u00fc";
    enable();
    add("counter", "Kilowattstunden/m\u00b3\u00e4", description.c_str());
    run(2);
    start();
    run();
    stop();
    EXPECT_THAT(readFile(files / "Log.csv"),
                HasSubstr(";" + std::string(49, 'd') + " [Kilowattstunden/m\u00b3];\r\n"));
}

TEST_F(RegistrationTest, WithoutAPvTheRecorderSaysSo) {
    enable();
    start();
    run();
    EXPECT_EQ(recorder.StatusID, vnDATA_ERR_NO_PV_REGISTERED);
}

TEST_F(RegistrationTest, ADuplicateNeitherLimitsNorRemovesTheOwnersPv) {
    // The rig calls plain blocks before limits blocks, so this one gets the PV although both wait
    // for the recorder. The value 15 lies outside the duplicate's 1 to 2, so ValueOutsideLimits
    // would rise if those limits were applied.
    add("motor.speed");
    auto& duplicate = addLimited("motor.speed", 1, 2);
    run(2);
    enable();
    run();
    EXPECT_EQ(duplicate.StatusID, vnDATA_ERR_PV_REGISTERED);

    start();
    run(2);
    EXPECT_FALSE(recorder.Info.ValueOutsideLimits);
    // The duplicate is disabled while columns cannot leave, so the count is checked only after the
    // stop, when a removal would have taken effect.
    duplicate.Enable = false;
    stop();
    run(2);
    EXPECT_EQ(pvCount(), 1);
}

// A registration is a duplicate by its names alone: two names for the same memory are two PVs, and
// each leaves again by its own name.
TEST_F(RegistrationTest, TwoNamesForTheSameMemoryAreTwoPvs) {
    controller.declare("speed", &motor.speed, IecTypeEnum::Real);
    auto& byMember = add("motor.speed");
    auto& byName = add("speed");
    enable();
    EXPECT_EQ(byMember.StatusID | byName.StatusID, 0);
    EXPECT_EQ(pvCount(), 2);
    start();
    run();
    stop();
    EXPECT_THAT(readFile(files / "Log.csv"), HasSubstr("Timestamp;motor.speed;speed;"));
    EXPECT_THAT(rowsOf("Log.csv"), ElementsAre(ElementsAre(testing::_, "15", "15")));

    byName.Enable = false;
    run(2);
    EXPECT_EQ(pvCount(), 1);
}

TEST_F(RegistrationTest, TheColumnsStayUntilTheRowsAreSaved) {
    auto& leaving = add("motor.speed");
    add("motor.speedMax");
    table.Enable = true;
    enable();
    start();
    // During a recording the set of columns is fixed: the PV that leaves keeps its column, and a
    // new one is refused.
    leaving.Enable = false;
    auto& duringRecording = add("counter");
    run(3);
    EXPECT_EQ(duringRecording.StatusID, vnDATA_ERR_REGISTERING_PV);

    // The failed save keeps the rows in the recorder after the stop, so their columns have to stay
    // too: still two PVs, and the table still shows 15 for motor.speed.
    faults().failCallsNamed("FileCreate");
    stop();
    auto& beforeTheSave = add("counter");
    run(3);
    EXPECT_EQ(beforeTheSave.StatusID, vnDATA_ERR_REGISTERING_PV);
    EXPECT_EQ(pvCount(), 2);
    EXPECT_EQ(tableScreen.Table.PV[0].Value[0], 15);

    // Once the reset has let the rows be saved, motor.speed finally goes. Neither refused counter
    // block slips in, so the count falls to 1.
    pulse(recorder.ErrorReset);
    run(2);
    EXPECT_THAT(rowsOf("Log.csv"), testing::Each(ElementsAre(testing::_, "15", "30")));
    EXPECT_EQ(pvCount(), 1);
    EXPECT_STREQ(tableScreen.Table.PV[0].Name, "motor.speedMax");
    EXPECT_STREQ(tableScreen.Table.TimeStamp[0], "") << "rows of the old columns have gone";
}

TEST_F(RegistrationTest, ARegistrationThatAStartOvertakesIsRefused) {
    auto& block = add("motor");
    run(2);
    // The steps of enable() are spelled out here, since its three cycles would complete the
    // registration before a start could overtake it.
    controller.services().configuration().store(kLink, config);
    recorder.Enable = true;
    run();
    call();  // posts the registration
    recorder.Record = true;
    // Using call() and not run() leaves background work unfinished, so Record rises while the
    // registration is still pending.
    call();
    run(2);
    EXPECT_EQ(block.StatusID, vnDATA_ERR_REGISTERING_PV);
    EXPECT_EQ(pvCount(), 0);
}

TEST_F(RegistrationTest, LimitsShowOnTheBlockTheRecorderAndTheAlarm) {
    auto& block = addLimited("motor.speed", 10, 20);
    block.ScaleFactor = 100;  // the limits are for the value before it
    enable();
    start();
    EXPECT_EQ(alarm("LimitViolated").sets, 0U) << "no value has been read yet";

    // Both bounds belong to the permitted range: 20 and 10 are within it, 21 and 9 are not.
    const std::pair<REAL, VnDataPVItemLimitEnum> cases[] = {{20, vnDATA_WITHIN_LIMITS},
                                                            {21, vnDATA_UPPER_LIMIT_VIOLATED},
                                                            {9, vnDATA_LOWER_LIMIT_VIOLATED},
                                                            {10, vnDATA_WITHIN_LIMITS}};
    for (const auto& [speed, state] : cases) {
        motor.speed = speed;
        run();
        EXPECT_EQ(block.LimitStatus, state) << speed;
        EXPECT_EQ(recorder.Info.ValueOutsideLimits, state != vnDATA_WITHIN_LIMITS);
        EXPECT_EQ(alarm("LimitViolated").isSet, state != vnDATA_WITHIN_LIMITS);
    }
    // From 21 to 9 the value jumps across the range without a sample inside it, so the alarm stays
    // set and is counted once.
    EXPECT_EQ(alarm("LimitViolated").sets, 1U);

    // 9 is below the lower limit of 10. NaN compares false with every number, so a test for upper
    // < lower alone would accept it.
    for (const double upper : {9.0, std::nan("")}) {
        block.UpperLimit = upper;
        pulse(block.ErrorReset);
        EXPECT_EQ(block.StatusID, vnDATA_ERR_INVALID_LIMITS);
    }
    // Equal limits are valid and leave one permitted value, which speed still has: 10 within 10 to
    // 10.
    block.UpperLimit = 10;
    pulse(block.ErrorReset);
    EXPECT_EQ(block.StatusID, 0);
    EXPECT_EQ(block.LimitStatus, vnDATA_WITHIN_LIMITS);
}

// What a recording rated goes with it: the next one shows no limit state until it has read the
// values, though the block and its column stay as they were.
TEST_F(RegistrationTest, ANewRecordingRatesNothingUntilItHasReadTheValues) {
    auto& block = addLimited("motor.speed", 10, 20);
    motor.speed = 25;
    enable();
    recorder.SamplingTime = 100;
    // The second pass matters most: the first ends with the upper violation showing, and that must
    // be gone as soon as the next recording starts.
    for (int recording = 0; recording < 2; ++recording) {
        start();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(block.LimitStatus, vnDATA_NO_LIMITS_CONFIGURED) << recording << ", " << i;
            call();
        }
        EXPECT_TRUE(runUntil([&] { return block.LimitStatus == vnDATA_UPPER_LIMIT_VIOLATED; }));
        run(3);
        EXPECT_EQ(block.LimitStatus, vnDATA_UPPER_LIMIT_VIOLATED);
        stop();
    }
}

// A PV that leaves between two recordings moves the columns after it, so that the block's column
// takes the place of another: a steady limits block finds its own again, and rates it by its own
// value and its own limits.
TEST_F(RegistrationTest, ALimitsBlockFindsItsColumnAgainWhenTheColumnsChange) {
    auto& leaving = add("motor.speedMax");
    enable();
    auto& block = addLimited("motor.speed", 10, 20);
    // These cycles fix the column order as speedMax, speed, mixed.speed. Without them mixed.speed
    // would register before the limits block, as the rig calls plain blocks first.
    run(2);
    add("mixed.speed");  // 1, below the block's limits
    run(2);
    ASSERT_EQ(pvCount(), 3);
    start();
    run(3);
    ASSERT_EQ(block.LimitStatus, vnDATA_WITHIN_LIMITS);
    stop();
    // The columns become speed, mixed.speed. A block that kept its old second place would now rate
    // the 1 of mixed.speed and show a lower violation, whereas 25 in its own column gives an upper
    // one.
    leaving.Enable = false;
    run(3);
    ASSERT_EQ(pvCount(), 2);

    motor.speed = 25;
    start();
    run(3);
    EXPECT_EQ(block.LimitStatus, vnDATA_UPPER_LIMIT_VIOLATED);
    EXPECT_TRUE(recorder.Info.ValueOutsideLimits);
    block.UpperLimit = 30;
    run(2);
    EXPECT_EQ(block.LimitStatus, vnDATA_WITHIN_LIMITS);
    EXPECT_FALSE(recorder.Info.ValueOutsideLimits);
    EXPECT_EQ(block.StatusID, 0);
}

// The alarm changes when the first column leaves its limits and when the last one comes back,
// whatever the order of the columns, and not in every cycle in between.
TEST_F(RegistrationTest, TheLimitAlarmChangesOnlyWhenTheFirstViolationBeginsOrTheLastEnds) {
    auto& speed = addLimited("motor.speed", 10, 20);
    auto& speedMax = addLimited("motor.speedMax", 10, 40);
    enable();
    start();
    run(3);
    // The steps count sets and resets from this state on, and the counts add up over the steps:
    // the fifth expects the second set after one reset.
    const host::AlarmState before = alarm("LimitViolated");
    EXPECT_FALSE(before.isSet);

    struct Step {
        REAL speed;
        REAL speedMax;
        bool isSet;
        uint64_t sets;
        uint64_t resets;
    };
    const Step steps[] = {
        {15, 50, true, 1, 0},  // the later column alone
        {25, 50, true, 1, 0},  // both
        {25, 30, true, 1, 0},  // the earlier alone
        {15, 30, false, 1, 1}, {15, 50, true, 2, 1},
    };
    for (const Step& step : steps) {
        motor.speed = step.speed;
        motor.speedMax = step.speedMax;
        run(4);
        const host::AlarmState state = alarm("LimitViolated");
        EXPECT_EQ(std::tuple(state.isSet, state.sets - before.sets, state.resets - before.resets),
                  std::tuple(step.isSet, step.sets, step.resets))
            << step.speed << ", " << step.speedMax;
        EXPECT_EQ(recorder.Info.ValueOutsideLimits, step.isSet);
    }
    EXPECT_EQ(speed.LimitStatus, vnDATA_WITHIN_LIMITS);
    EXPECT_EQ(speedMax.LimitStatus, vnDATA_UPPER_LIMIT_VIOLATED);
}

// A limits block that has rated its column unchanged for many calls shows every change in the call
// that makes it, and what goes back to how it was shows so again; what the program wrote over its
// outputs is put right in the next call.
TEST_F(RegistrationTest, ASteadyLimitsBlockShowsEveryChangeInTheCallThatMakesIt) {
    auto& block = addLimited("motor.speed", 10, 20);
    VnComIdentType other = controller.link("Other");
    VnComIdentType damaged = link;
    // One flipped bit in a copy is enough to make the link corrupt; the real link stays intact for
    // the undo.
    damaged.Internal[1] ^= 1;
    enable();
    start();
    run(3);
    ASSERT_EQ(block.LimitStatus, vnDATA_WITHIN_LIMITS);

    struct Case {
        const char* change;
        std::function<void()> make;
        std::function<void()> undo;
        DINT status;
        // An error in the link or the limits leaves the last rating in place, so those cases still
        // expect a value within limits.
        VnDataPVItemLimitEnum limitStatus;
    };
    const Case cases[] = {
        {"another link", [&] { block.VnLink = &other; }, [&] { block.VnLink = &link; },
         vnDATA_ERR_VNLINK_CHANGED, vnDATA_WITHIN_LIMITS},
        {"no link", [&] { block.VnLink = nullptr; }, [&] { block.VnLink = &link; },
         vnDATA_ERR_VNLINK_NULL, vnDATA_WITHIN_LIMITS},
        {"a damaged link", [&] { block.VnLink = &damaged; }, [&] { block.VnLink = &link; },
         vnDATA_ERR_VNLINK_CORRUPT, vnDATA_WITHIN_LIMITS},
        {"limits out of order", [&] { block.UpperLimit = 5; },
         [&] {
             block.UpperLimit = 20;
             // Corrected limits are accepted only after an ErrorReset, whereas a bad link recovers
             // as soon as the right one is back.
             pulse(block.ErrorReset);
         },
         vnDATA_ERR_INVALID_LIMITS, vnDATA_WITHIN_LIMITS},
        {"a narrower upper limit", [&] { block.UpperLimit = 12; }, [&] { block.UpperLimit = 20; },
         0, vnDATA_UPPER_LIMIT_VIOLATED},
        {"a higher lower limit", [&] { block.LowerLimit = 16; }, [&] { block.LowerLimit = 10; }, 0,
         vnDATA_LOWER_LIMIT_VIOLATED},
        {"a value above", [&] { motor.speed = 25; }, [&] { motor.speed = 15; }, 0,
         vnDATA_UPPER_LIMIT_VIOLATED},
        {"outputs written over",
         [&] {
             block.StatusID = vnDATA_ERR_INVALID_LIMITS;
             block.Error = true;
             block.LimitStatus = vnDATA_LOWER_LIMIT_VIOLATED;
         },
         [] {}, 0, vnDATA_WITHIN_LIMITS},
        {"the end of the recording", [&] { stop(); }, [&] { start(); }, 0,
         vnDATA_NO_LIMITS_CONFIGURED},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.change);
        step.make();
        // A single cycle has to be enough, so a block that skips work while nothing changes must
        // still compare its inputs and outputs in each call.
        run();
        EXPECT_EQ(block.StatusID, step.status);
        EXPECT_EQ(block.Error, step.status < 0);
        EXPECT_EQ(block.LimitStatus, step.limitStatus);
        step.undo();
        run(3);
        EXPECT_EQ(block.StatusID, 0);
        EXPECT_FALSE(block.Error);
        EXPECT_EQ(block.LimitStatus, vnDATA_WITHIN_LIMITS);
    }
}

TEST_F(RegistrationTest, ALinkTakesOneRecorder) {
    enable();
    // The keyword struct is needed because a function of the same name hides the type.
    struct VnDataRecorder second {};
    second.VnLink = &link;
    second.Enable = true;
    // The rig calls process before its own recorder, but that one took the link in enable(), so
    // being called first gains the second nothing.
    process = [&] { VnDataRecorder(&second); };
    run(2);
    EXPECT_EQ(second.StatusID, vnDATA_ERR_VNLINK_IN_USE);
    EXPECT_TRUE(recorder.Active && !recorder.Error);
}

}  // namespace
}  // namespace test
