/*
 * Takes the library through its start and exit, phase by phase, and checks what each leaves in the
 * controller and the process. The fixture first takes back the services phase of its base class,
 * so that tests call init themselves. Further tests cover the termination handler, the lookup of
 * the communication service and the registration with technology packages. The exit list is tested
 * without a controller, by running vorn_finalize directly.
 */
#include <exception>
#include <thread>

#include "_Shared/logging/Log.h"
#include "_Shared/services/Com.h"
#include "_Shared/startup/ExitList.h"
#include "_Shared/startup/TechnologyPackage.h"
#include "host/services/TechnologyPackages.h"
#include "tests/_Shared/FrameworkTest.h"

namespace vorn {
namespace {

using test::Events;
using testing::ElementsAre;
using testing::FieldsAre;

class StartupTest : public test::FrameworkTest {
protected:
    // The base class has already started the library; without this exit the tests would find it
    // registered before their own init.
    StartupTest() { VnLibrary::exit(Phase::kServices); }

    bool isRegistered() { return !services.dump("VnData").empty(); }
};

TEST_F(StartupTest, EachPhaseDoesItsOwnPartAndExitUndoesIt) {
    const std::terminate_handler original = std::get_terminate();
    // Phase 0 installs the termination handler, 1 registers the library, 0x8000 does both and 2
    // does neither.
    const struct {
        int32_t phase;
        bool handles;
        bool registers;
    } cases[] = {{0, true, false}, {1, false, true}, {0x8000, true, true}, {2, false, false}};
    for (const auto& [phase, handles, registers] : cases) {
        SCOPED_TRACE(phase);
        EXPECT_EQ(VnLibrary::init(phase, "VnData"), 0);
        // Leaving phase 2 must not touch what the others set up, which is why the expectations
        // come after it. The exit with 0 below undoes both parts, whichever phase did them.
        VnLibrary::exit(2);
        EXPECT_EQ(std::get_terminate() != original, handles);
        EXPECT_EQ(isRegistered(), registers);
        VnLibrary::exit(0);
        EXPECT_EQ(std::get_terminate(), original);
        EXPECT_FALSE(isRegistered());
    }
}

TEST_F(StartupTest, NothingStartsWithoutANameInServiceModeOrWithoutTheCommunicationService) {
    // Fails the test if it is called at all.
    const auto callback = [](IComService*, IService*) { ADD_FAILURE(); };
    EXPECT_EQ(VnLibrary::init(Phase::kAll, nullptr, callback), Code::kBadArgument);

    controller.system().setServiceMode(true);
    // In service mode init reports success but does nothing: the name stays the one from the
    // earlier start.
    EXPECT_EQ(VnLibrary::init(Phase::kAll, "Other", callback), 0);
    EXPECT_STREQ(VnLibrary::getName(), "VnData");
    controller.system().setServiceMode(false);

    services.com().setAbsent(true);
    // A missing communication service is no error for init, only for initFaceplate.
    EXPECT_EQ(VnLibrary::init(Phase::kAll, "VnData", callback), 0);
    EXPECT_EQ(VnLibrary::initFaceplate(0, "VnData", "1"), Code::kNoComService);
    EXPECT_FALSE(isRegistered());
}

TEST_F(StartupTest, AReferenceToTheLibraryLastsAcrossARestart) {
    VnLibrary::init(Phase::kServices, "VnData");
    EXPECT_EQ(VnLibrary::incrementReferenceCount(), 1);
    VnLibrary::exit(Phase::kServices);
    VnLibrary::init(Phase::kServices, "VnData");
    // The count of 1 outlived the exit and the new start, so this brings it back to 0. The library
    // stays registered.
    EXPECT_EQ(VnLibrary::decrementReferenceCount(), 0);
    EXPECT_TRUE(isRegistered());
}

TEST_F(StartupTest, ExitAsksUntilTheLibraryIsReady) {
    static int questions;
    // Static so that the lambda needs no capture, and reset because the value would last into a
    // repeated run.
    questions = 0;
    // Answers no twice and yes the third time, which ends the asking.
    VnLibrary::exit(0, [](IComService* com) { return com != nullptr && ++questions == 3; });
    EXPECT_EQ(questions, 3);
}

TEST_F(StartupTest, AnEscapedExceptionIsAFatalErrorThatNamesIt) {
    const auto escape = [] {
        try {
            throw std::bad_alloc();
        } catch (...) {
            // Called inside the handler, while the exception is still the current one, so that its
            // type can be named.
            std::terminate();
        }
    };
    VnLibrary::init(Phase::kRuntime, "VnData");
    // A death test runs its statement in a child process, so the test goes on afterwards.
    // St9bad_alloc is the mangled name of std::bad_alloc.
    EXPECT_DEATH(escape(), "9130 .*VnData: St9bad_alloc");
    EXPECT_DEATH(std::terminate(), "9130 .*VnData: Terminate called without active exception");

    static const std::string longName(300, 'N');
    VnLibrary::init(Phase::kRuntime, longName.c_str());
    // The name of 300 characters fills the message: 255 are left with an exception and 99 without
    // one, and the line ends before any cause.
    EXPECT_DEATH(escape(), ": N{255}\n");
    EXPECT_DEATH(std::terminate(), ": N{99}\n");
}

TEST_F(StartupTest, AMissingCommunicationServiceIsRememberedOnlyByGetAndOnlyUntilExit) {
    services.com().setAbsent(true);
    EXPECT_EQ(vornCom::get(), nullptr);
    EXPECT_EQ(vornCom::tryGet(), nullptr);
    services.com().setAbsent(false);
    // get keeps its first answer, even a null one, while tryGet looks again. Exit clears what get
    // remembered.
    EXPECT_EQ(vornCom::get(), nullptr);
    EXPECT_EQ(vornCom::tryGet(), &services.com());
    VnLibrary::exit(0);
    EXPECT_EQ(vornCom::get(), &services.com());
}

TEST_F(StartupTest, ALibraryThatNoPackageTakesLogsItsDetails) {
    static constexpr Internal::StringArray kTexts("vornControl", "1.2", "Lib", "3", "Tag", "");
    // The entries after the leading 200 include positions in kTexts: 0, 1 gives the package
    // vornControl 1.2, 2, 3 the library Lib 3, and 4, 1 the detail Tag:1.2.
    const uint32_t known[] = {200, 0, 1, 2, 3, 2, 7, 4, 1, 2, 5};
    const uint32_t unknown[] = {200, 4, 1, 2, 3, 0, 7};

    Internal::registerWithPackage(VnLibraryInfo(kTexts.entries, known));
    EXPECT_THAT(services.technologyPackages().versions(),
                ElementsAre(FieldsAre("vornControl", "1.2", Code::kControlVersion, "$control")));
    EXPECT_EQ(takeEvents(), Events{});

    Internal::registerWithPackage(VnLibraryInfo(kTexts.entries, known));  // refused as a double
    // The package named here is Tag, which does not take the library, so its details are logged
    // under its own name.
    Internal::registerWithPackage(VnLibraryInfo(kTexts.entries, unknown));
    EXPECT_EQ(takeEvents(), (Events{{Code::kDebugText, "Lib", {"<Version:3><Tag:1.2><Lib:>"}},
                                    {Code::kDebugText, "Lib", {"<Version:3>"}}}));
}

TEST_F(StartupTest, TablesOfAnUnknownRevisionReadAsEmptyAndAreReportedOnce) {
    static constexpr Internal::StringArray kTexts("Text");
    // The leading 199 is not the expected 200, so the count reads as 0 although the table has a 1
    // there. Three reads cause one event.
    const uint32_t indices[] = {199, 0, 0, 0, 0, 1, 7, 0, 0};
    const VnLibraryInfo info(kTexts.entries, indices);
    EXPECT_STREQ(info.name(), "");
    EXPECT_EQ(info.propertyCount(), 0U);
    EXPECT_STREQ(info.property(0).value(), "");
    // Missing tables read as empty too and add no event.
    EXPECT_STREQ(VnLibraryInfo(nullptr, nullptr).version(), "");
    EXPECT_EQ(takeEvents(),
              (Events{{Code::kUnknownInfoRevision, "vorn.Library", {"-", 200U, 199U}}}));
}

// Global because the registered lambdas capture nothing.
std::string exitOrder;

TEST(ExitListTest, FunctionsRunOnceFromTheLastToTheFirst) {
    // The second round would show functions left over from the first.
    for (int round = 0; round < 2; ++round) {
        exitOrder.clear();
        vorn_atexit([] { exitOrder += "first"; });
        for (int i = 0; i < 30; ++i) {
            ASSERT_EQ(vorn_atexit([] { exitOrder += '.'; }), 0);
        }
        // Registered last, so it runs first; what it adds during the run comes next, ahead of the
        // 30 dots.
        vorn_atexit([] { vorn_atexit([] { exitOrder += "late"; }); });
        vorn_finalize();
        EXPECT_EQ(exitOrder, "late" + std::string(30, '.') + "first");
    }
}

struct Counted {
    Counted() { ++alive; }
    ~Counted() { --alive; }
    static inline int alive = 0;
};

TEST(ExitListTest, AProcessWideObjectIsBuiltOnceForEachRun) {
    for (int round = 0; round < 20; ++round) {
        // Two threads ask at the same time, and a second object would raise the count to 2.
        // Finalizing destroys the object, so the next round builds a new one.
        std::thread other([] { ProcessWide<Counted>::get(); });
        ProcessWide<Counted>::get();
        other.join();
        EXPECT_EQ(Counted::alive, 1);
        vorn_finalize();
        EXPECT_EQ(Counted::alive, 0);
    }
}

}  // namespace
}  // namespace vorn
