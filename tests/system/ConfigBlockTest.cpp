/*
 * Drives one VnDataRecorderConfig block through controller cycles and checks its outputs, status,
 * logged events and faceplate while it activates, loads, saves, fails and is disabled. Program
 * ties a controller to the block: call() runs one cycle, finish() lets background work end before
 * a cycle, and settle() repeats finish() until most sequences have come to rest. The fixture adds
 * a temporary directory holding a stored configuration and an empty event log. Two tests build
 * Program themselves, one to restart on the same directory and one to mix random inputs with a
 * background thread. Each Program ends by disabling the block and checking that it is back to its
 * idle state.
 */
#include <gmock/gmock.h>

#include <random>
#include <utility>

#include "host/services/ComService.h"
#include "host/services/ConfigService.h"
#include "host/services/Diagnostics.h"
#include "host/services/FaceplateService.h"
#include "host/services/Services.h"
#include "tests/support/Configurations.h"
#include "tests/support/HostTest.h"

namespace {

namespace fs = std::filesystem;
namespace Code = vorn::Code;
using host::EventRecord;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using vorn::Status;

constexpr const char* kLink = "Line";
// The link name and the declared variable name "Task:config", joined by an underscore, with the
// colon turned into another.
constexpr const char* kFaceplate = "Line_Task_config";

// A control program with one configuration block.
struct Program {
    // The members below are initialised before this body runs, so `variable` already has its final
    // address when it is declared. A block given a variable that was not declared fails with
    // vnDATA_ERR_CONFIG_NO_PV.
    explicit Program(const host::Options& options) : controller(options) {
        controller.load(VNDATA_MODULE);
        controller.declare("Task:config", &variable, host::PvType::recorderConfiguration());
    }

    // Runs while all members are still alive, so each test also checks the teardown: every output
    // must be FALSE and both words of Internal zero again.
    ~Program() {
        block.Enable = false;
        settle();
        EXPECT_EQ(shown(), "");
        EXPECT_THAT(block.Internal, ElementsAre(0, 0));
    }

    // The BOOL outputs that are TRUE.
    std::string shown() const {
        // Each word brings its own leading space and the first is cut off: Active and Done give "
        // Active Done", then "Active Done". An empty text must be cut at 0, because substr(1) on
        // it would throw.
        const std::string words =
            std::string(block.Active ? " Active" : "") + (block.CommandBusy ? " Busy" : "") +
            (block.CommandDone ? " Done" : "") + (block.Error ? " Error" : "");
        return words.substr(words.empty() ? 0 : 1);
    }

    Status status() const {
        // The status is published in two places, so every read also checks that they agree.
        EXPECT_EQ(block.Info.Diag.StatusID.ID, block.StatusID);
        return block.StatusID;
    }

    std::string call() {
        controller.cycle([&] { VnDataRecorderConfig(&block); });
        return shown();
    }

    // Lets the background finish what has been posted, and shows the call after that.
    std::string finish() {
        controller.finishBackground();
        return call();
    }

    // Four rounds, because an operation can need several exchanges between block and background.
    // It is a fixed number, not a wait for rest: the teardown test with three lost attempts is
    // still "Active" afterwards and needs one more finish().
    std::string settle() {
        for (int round = 0; round < 4; ++round) {
            finish();
        }
        return shown();
    }

    void enable() {
        block.Enable = true;
        // A failing ASSERT leaves only this function; the calling test goes on.
        ASSERT_EQ(settle(), "Active");
    }

    // Sees a command through and answers its status.
    Status command(BOOL& input) {
        // `input` refers to a member of the block and stays TRUE while settling, since the outcome
        // would otherwise show for just one call. A warning is no error, so it is expected with
        // Done. Dropping the input must clear both outcome and status in the next call.
        input = true;
        settle();
        const Status outcome = status();
        EXPECT_EQ(shown(), vorn::isError(outcome) ? "Active Error" : "Active Done");
        input = false;
        EXPECT_EQ(call(), "Active");
        EXPECT_EQ(status(), 0);
        return outcome;
    }

    std::string eventTexts() const {
        std::string texts;
        for (const EventRecord& event : services.diagnostics().events()) {
            texts += event.text() + '\n';
        }
        return texts;
    }

    // The order of these members matters: `services` and `link` are taken from the controller, and
    // `block` points at `link` and `variable`.
    host::Controller controller;
    host::Services& services = controller.services();
    VnComIdentType link = controller.link(kLink);
    VnDataRecorderConfigType variable{};
    // The `struct` keyword is needed because a function has the same name and would hide the type.
    // The pointers lead into this very object, so a copied Program would have a block that still
    // works on the first one.
    struct VnDataRecorderConfig block = [this] {
        struct VnDataRecorderConfig connected {};
        connected.VnLink = &link;
        connected.Configuration = &variable;
        return connected;
    }();
};

// A base class rather than a member, so that the directory exists before Program's constructor
// uses its path and outlives the controller.
struct Directory {
    test::TemporaryDirectory directory;
};

class ConfigBlockTest : public testing::Test, protected Directory, protected Program {
protected:
    ConfigBlockTest() : Program(test::steppedOptions(directory.path())) {
        services.configuration().store(kLink, VnDataRecorderConfigInitial());
        // From here on takeEvents() returns just what the test itself has caused.
        services.diagnostics().clear();
    }

    std::vector<EventRecord> takeEvents() {
        // `auto` makes a copy, so clearing the log does not empty the answer.
        auto events = services.diagnostics().events();
        services.diagnostics().clear();
        return events;
    }

    // Enables the block, which must fail until it is disabled, and answers its status.
    Status failedActivation() {
        block.Enable = true;
        // Error without Active: the block never became active, and the error lasts as long as
        // Enable is TRUE.
        EXPECT_EQ(settle(), "Error");
        const Status outcome = status();
        block.Enable = false;
        EXPECT_EQ(call(), "");
        EXPECT_EQ(status(), 0);
        return outcome;
    }

    const fs::path file = services.configuration().path(kLink);
};

TEST(ConfigBlock, ASavedConfigurationComesBackAfterARestartAndItsPasswordsShowNowhere) {
    const test::TemporaryDirectory directory;
    std::string readable;
    {
        // The inner scopes make the restart: the first controller is gone before the second one
        // opens the same directory.
        Program program(test::steppedOptions(directory.path()));
        program.services.configuration().store(kLink, VnDataRecorderConfigInitial());
        program.enable();
        program.variable = test::unusualConfiguration();
        EXPECT_EQ(program.command(program.block.Save), 0);
        readable = program.controller.faceplate(kFaceplate, "FBcyclic");
        readable += program.eventTexts();
    }
    {
        Program program(test::steppedOptions(directory.path()));
        program.enable();
        EXPECT_EQ(program.command(program.block.Load), 0);
        EXPECT_TRUE(test::sameValues(program.variable, test::unusualConfiguration()));
        readable += program.controller.faceplate(kFaceplate, "FBcyclic") + program.eventTexts();
    }
    // Shows that faceplates and events did report configuration values. Without it the password
    // checks below could pass on a text with nothing in it. The files are added only afterwards,
    // so they cannot satisfy this check.
    EXPECT_THAT(readable, HasSubstr("Batch.csv"));
    for (const auto& entry : fs::recursive_directory_iterator(directory.path())) {
        readable += entry.is_regular_file() ? test::readFile(entry.path()) : "";
    }
    EXPECT_THAT(readable, Not(HasSubstr(test::kOwnerPassword)));
    EXPECT_THAT(readable, Not(HasSubstr(test::kUserPassword)));
}

TEST_F(ConfigBlockTest, ActivationFailsWithTheReasonAndLeavesNothingBehind) {
    const VnComIdentType good = link;
    block.VnLink = nullptr;
    EXPECT_EQ(failedActivation(), vnDATA_ERR_VNLINK_NULL);
    block.VnLink = &link;
    link = {};
    EXPECT_EQ(failedActivation(), vnDATA_ERR_VNLINK_CORRUPT);
    // Zero is refused as corrupt even with its matching check word, whereas 1 with its check word
    // is well formed and fails later, as a link that does not exist.
    link = {{0, vorn::linkCheckWord(0)}};
    EXPECT_EQ(failedActivation(), vnDATA_ERR_VNLINK_CORRUPT);
    link = {{1, vorn::linkCheckWord(1)}};
    EXPECT_EQ(failedActivation(), vnDATA_ERR_VNLINK_INVALID);
    link = good;
    block.Configuration = nullptr;
    EXPECT_EQ(failedActivation(), vnDATA_ERR_CONFIG_NULL);
    // Configuration is still nullptr here, yet the refused post decides the status.
    services.com().refusePosts(1);
    EXPECT_EQ(failedActivation(), vnDATA_ERR_ACTIVATION);
    EXPECT_THAT(takeEvents(), ElementsAre());

    VnDataRecorderConfigType undeclared{};
    block.Configuration = &undeclared;
    EXPECT_EQ(failedActivation(), vnDATA_ERR_CONFIG_NO_PV);
    EXPECT_THAT(takeEvents(),
                ElementsAre(EventRecord{Code::kNoPvName, "vorn.Config", {Code::kNoSuchVariable}}));
    block.Configuration = &variable;

    // One service is missing at a time and is offered again before the next, so each event can
    // name only that one.
    for (const char* name : {"vorn.Com.Factory", "vorn.Com.PVName"}) {
        services.withdraw(name);
        EXPECT_EQ(failedActivation(), vnDATA_ERR_ACTIVATION);
        EXPECT_THAT(takeEvents(),
                    ElementsAre(EventRecord{Code::kServiceMissing, "vorn.Config", {"-", name}}));
        services.offer(name);
    }
    // After all these failures the same block still activates, so none of them kept hold of the
    // name or the link.
    enable();
}

TEST_F(ConfigBlockTest, ASecondBlockOnTheSameVariableIsRefusedAndTheFirstKeepsItsFaceplate) {
    // Copied before the first block is enabled, so the copy has the same link and variable but no
    // internal state of an active block.
    auto second = block;
    enable();
    second.Enable = true;
    controller.cycle([&] { VnDataRecorderConfig(&second); });
    controller.finishBackground();
    EXPECT_EQ(second.StatusID, vnDATA_ERR_ACTIVATION);
    EXPECT_THAT(controller.faceplate(kFaceplate, "FBinit"), HasSubstr("VnDataRecorderConfig"));
}

TEST_F(ConfigBlockTest, AnOutcomeShowsUntilItsInputFallsOrElseForOneCall) {
    enable();
    block.Load = true;
    // The background works only when finishBackground() is called, so the block stays busy for as
    // many calls as are made before that.
    EXPECT_EQ(call(), "Active Busy");
    EXPECT_EQ(call(), "Active Busy");
    EXPECT_EQ(finish(), "Active Done");
    EXPECT_TRUE(test::sameValues(variable, VnDataRecorderConfigInitial()));
    EXPECT_EQ(settle(), "Active Done");
    block.Load = false;
    EXPECT_EQ(call(), "Active");

    block.Save = true;
    call();
    // The input falls while the job is still running. The job is not cancelled, and its outcome
    // shows for exactly one call.
    block.Save = false;
    EXPECT_EQ(call(), "Active Busy");
    EXPECT_EQ(finish(), "Active Done");
    EXPECT_EQ(call(), "Active");
}

TEST_F(ConfigBlockTest, SaveGoesFirstAndLoadWaitsUntilSaveHasFallen) {
    enable();
    variable.MaxFileSize = 5;
    block.Save = block.Load = true;
    EXPECT_EQ(settle(), "Active Done");
    // Save has stored 5. If Load ran while Save is still TRUE, it would overwrite this 6 with 5.
    variable.MaxFileSize = 6;
    settle();
    EXPECT_EQ(variable.MaxFileSize, 6U);

    block.Save = false;
    // The first call after Save falls only clears its outcome; the waiting Load starts in the
    // second and brings back the stored 5.
    EXPECT_EQ(call(), "Active");
    EXPECT_EQ(call(), "Active Busy");
    EXPECT_EQ(finish(), "Active Done");
    EXPECT_EQ(variable.MaxFileSize, 5U);
}

TEST_F(ConfigBlockTest, ACommandWaitsForTheEarlierJobAndGetsItsOwnOutcome) {
    enable();
    fs::create_directory(file.string() + ".new");  // no Save can succeed
    // Leaves the job of `first` unfinished and raises `second` on top of it. The one waiting job
    // shows that the second command has not been posted yet.
    const auto pulseThenRaise = [&](BOOL& first, BOOL& second) {
        first = true;
        call();
        first = false;
        second = true;
        call();
        EXPECT_EQ(call(), "Active Busy");
        EXPECT_EQ(services.scheduler().waiting(), 1U);
    };

    pulseThenRaise(block.Load, block.Save);
    EXPECT_EQ(finish(), "Active Done");
    EXPECT_EQ(call(), "Active Busy");
    EXPECT_EQ(finish(), "Active Error");
    EXPECT_EQ(status(), vnDATA_ERR_CONFIG_SAVE);
    block.Save = false;
    call();

    // The opposite order, with the failing command first: its error must not be carried over to
    // the Load that waited.
    pulseThenRaise(block.Save, block.Load);
    EXPECT_EQ(finish(), "Active Error");
    EXPECT_EQ(call(), "Active Busy");
    EXPECT_EQ(finish(), "Active Done");
    EXPECT_EQ(status(), 0);
}

TEST_F(ConfigBlockTest, EveryFailureOfACommandShowsAsItsError) {
    enable();
    // Both commands go through the same failures; only the general status differs, while a null or
    // undeclared variable has its own.
    for (const auto& [input, failure] : {std::pair(&block.Load, vnDATA_ERR_CONFIG_LOAD),
                                         std::pair(&block.Save, vnDATA_ERR_CONFIG_SAVE)}) {
        services.com().refusePosts(1);
        EXPECT_EQ(command(*input), failure);
        services.scheduler().abortNext();
        EXPECT_EQ(command(*input), failure);
        block.Configuration = nullptr;
        EXPECT_EQ(command(*input), vnDATA_ERR_CONFIG_NULL);
        VnDataRecorderConfigType undeclared{};
        block.Configuration = &undeclared;
        EXPECT_EQ(command(*input), vnDATA_ERR_CONFIG_NO_PV);
        block.Configuration = &variable;

        services.withdraw("vorn.Com.PvConfig");
        EXPECT_EQ(command(*input), failure);
        services.offer("vorn.Com.PvConfig");
        // Save fails on a damaged file too, and must leave its content as it is.
        test::writeFile(file, "damaged");
        EXPECT_EQ(command(*input), failure);
        EXPECT_EQ(test::readFile(file), "damaged");
        fs::remove(file);
        EXPECT_EQ(command(*input), failure);
        // Of the seven failures only the last three are logged. The undeclared variable adds no
        // event here, unlike at activation.
        EXPECT_THAT(
            takeEvents(),
            ElementsAre(
                EventRecord{Code::kServiceMissing, "vorn.Config", {"-", "vorn.Com.PvConfig"}},
                EventRecord{failure, "vorn.Config", {Code::kFailed, kLink}},
                EventRecord{Code::kUnknownConfiguration, "vorn.Config", {"-", kLink}}));

        // Puts back the file removed above, so the command works again and the next pass starts
        // from a good state.
        services.configuration().store(kLink, variable);
        EXPECT_EQ(command(*input), 0);
    }
}

TEST_F(ConfigBlockTest, APartialLoadIsDoneWithAWarningAndErrorResetClearsAnError) {
    enable();
    // MaxFileSize can be taken over but BufferSize is text instead of a number, so the load is
    // partial: 9 arrives and the status is a warning.
    services.configuration().storeJson(kLink, R"({"MaxFileSize": 9, "BufferSize": "large"})");
    EXPECT_EQ(command(block.Load), vnDATA_WRN_CONFIG_LOAD);
    EXPECT_EQ(variable.MaxFileSize, 9U);

    fs::remove(file);
    block.Save = true;
    EXPECT_EQ(settle(), "Active Error");
    block.ErrorReset = true;
    EXPECT_EQ(call(), "Active");
    // Save is still TRUE, so this also shows that ErrorReset does not start the command again.
    EXPECT_EQ(settle(), "Active");
}

TEST_F(ConfigBlockTest, DisablingWaitsForTheFactoryAndForARunningJob) {
    block.Enable = true;
    call();
    block.Enable = false;
    EXPECT_EQ(call(), "");
    // Activation was already under way when Enable fell, so it completes and shows Active once
    // before the next round tears it down.
    EXPECT_EQ(finish(), "Active");
    EXPECT_EQ(finish(), "");

    enable();
    block.Load = true;
    call();
    block.Enable = false;
    EXPECT_EQ(call(), "Active Busy");
    EXPECT_EQ(finish(), "Active Busy");
    // The value from the stored configuration: the load ran to its end although the block was
    // already being disabled.
    EXPECT_EQ(variable.MaxFileSize, 1000U);
    EXPECT_EQ(finish(), "");
    EXPECT_THAT(controller.faceplate(kFaceplate, "FBinit"), HasSubstr("Unknown Instance"));
}

TEST_F(ConfigBlockTest, ATeardownThatIsRefusedOrAbortedIsPostedAgain) {
    enable();
    block.Enable = false;
    // Three attempts are lost, two refused and one aborted. The fourth round of settle() posts the
    // next one, which the finish() after it completes.
    services.com().refusePosts(2);
    services.scheduler().abortNext();
    EXPECT_EQ(settle(), "Active");
    EXPECT_EQ(finish(), "");
    enable();
    EXPECT_THAT(takeEvents(), ElementsAre());
}

TEST_F(ConfigBlockTest, WithoutTheFaceplateServiceTheTeardownStillFreesTheName) {
    enable();
    services.withdraw(vorn::IFaceplateService::kName);
    block.Enable = false;
    EXPECT_EQ(settle(), "");
    services.offer(vorn::IFaceplateService::kName);
    // Removes whatever is still registered, so the FBinit answer below can come only from the
    // block enabled again.
    services.faceplates().clear();
    enable();
    EXPECT_THAT(controller.faceplate(kFaceplate, "FBinit"), HasSubstr("VnDataRecorderConfig"));
    EXPECT_THAT(takeEvents(), ElementsAre());
}

TEST(ConfigBlock, RandomInputsBesideTheBackgroundThreadLeaveItAbleToWork) {
    const test::TemporaryDirectory directory;
    Program program({.directory = directory.path(), .time = host::Time::Simulated});
    // File and variable hold the same values, so no order of random Loads and Saves may change
    // what is stored.
    program.services.configuration().store(kLink, test::unusualConfiguration());
    program.variable = test::unusualConfiguration();
    auto& block = program.block;

    // Its members have no lock: the thread sanitizer tells if a notice meets a cycle.
    struct Listener : vorn::IConfigCallback {
        void onData(const char*, const char*, vorn::IConfigReader&) override { ++unseen; }
        // Counts notices since the last cycle; the cycle moves them to `seen`, so notice and cycle
        // both write this member.
        int unseen = 0;
        int seen = 0;
    } listener;
    program.services.configuration().addConfigCallback(kLink, "DataRecorder", &listener);

    // The fixed seed repeats the same inputs in every run; only the timing of the thread can vary.
    std::minstd_rand random(1);
    const auto oneIn = [&](unsigned chances) { return random() % chances == 0; };
    for (int cycle = 0; cycle < 20000; ++cycle) {
        // XOR with TRUE toggles, so Enable changes about every 30 cycles and the commands about
        // every 5. The pointers are instead drawn anew in each cycle, with VnLink null in about a
        // quarter of them.
        block.Enable ^= oneIn(30);
        block.Load ^= oneIn(5);
        block.Save ^= oneIn(5);
        block.ErrorReset ^= oneIn(5);
        block.VnLink = oneIn(4) ? nullptr : &program.link;
        block.Configuration = oneIn(8) ? nullptr : &program.variable;
        program.controller.cycle([&] {
            VnDataRecorderConfig(&block);
            listener.seen += std::exchange(listener.unseen, 0);
        });
        if (oneIn(50)) {
            program.controller.finishBackground();
        }
    }

    block.Enable = block.Load = block.Save = false;
    block.VnLink = &program.link;
    block.Configuration = &program.variable;
    // With Enable FALSE and valid pointers again, lets whatever the last random cycle left behind
    // come to an end.
    program.settle();
    EXPECT_GT(listener.seen, 0);
    program.enable();
    // Emptied first, so that the values compared below can come only from the file.
    program.variable = {};
    EXPECT_EQ(program.command(block.Load), 0);
    EXPECT_TRUE(test::sameValues(program.variable, test::unusualConfiguration()));
}

}  // namespace
