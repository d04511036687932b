/*
 * Drives runComponent() with a scripted component through activation, running and shutdown, and
 * checks what the block shows and what stays registered. A Block holds the outputs that the driver
 * writes together with the script; Probe reads the script through fb() and adds letters to the
 * trace as it is asked. Creating and recycling are background jobs, so the tests alternate call(),
 * one turn of the cyclic task, with finishBackground().
 */
#include "_Shared/components/BlockDriver.h"

#include <random>
#include <thread>

#include "host/services/ConfigService.h"
#include "host/services/FaceplateService.h"
#include "tests/_Shared/FrameworkTest.h"

namespace vorn {
namespace {

using test::Events;

// A block whose component does as the instance says, and notes there what it is asked.
struct Block {
    Block(VnComIdentType* link, ComponentType::Enum type) : VnLink(link), type(type) {}

    VnComIdentType* VnLink;
    DINT StatusID = 0;
    VnDataInfoType Info = {};
    // The driver's own memory: a component and a state, both zero while the block has none.
    uintptr_t Internal[2] = {};
    BOOL Enable = true;
    BOOL ErrorReset = false;
    BOOL Active = false;
    BOOL Error = false;
    BOOL CommandBusy = false;

    ComponentType::Enum type;
    Status creation = 0;
    int activationRefusals = 0;
    int shutdownRefusals = 0;
    bool startsCommand = false;

    std::string trace;  // Created, Activating, Disabling, run, Shutting down
    int offers = 0;
};

class Probe : public ComponentBase<Block, ComponentPolicies::SingleCommand> {
public:
    static inline std::atomic<int> alive = 0;

    Probe() { ++alive; }
    ~Probe() override { --alive; }

    // Called by the driver as the adapter's own.
    void run() override {
        fb()->trace += 'r';
        if (fb()->startsCommand) {
            commandStarted();
        }
    }

private:
    const char* componentName() const override { return "Probe"; }
    ComponentType::Enum componentType() const override { return fb()->type; }
    void onService(KZ::IAbstractService* /*service*/) override { ++fb()->offers; }

    Status onCreated() override {
        fb()->trace += 'C';
        return fb()->creation;
    }

    bool onBeforeActive(bool disabling) override {
        fb()->trace += disabling ? 'D' : 'A';
        // With 1 refusal, the first call compares 1 with 0 and answers false, the second compares
        // 0 with 0 and answers true. Later calls count on below zero and keep agreeing.
        return fb()->activationRefusals-- <= 0;
    }

    bool onBeforeShutdown() override {
        fb()->trace += 'S';
        return fb()->shutdownRefusals-- <= 0;
    }

    WebHandler webHandler() override {
        // The instance is the address of the block, so the block must stay in place while its
        // handler is registered. The word trace in front lets hasFaceplate() recognise the answer.
        return [](IDataReader*, IDataWriter* response, IDataReader*, uintptr_t instance) {
            vornCom::service<IFaceplateService>()->writeStringValue(
                response, ("trace " + reinterpret_cast<Block*>(instance)->trace).c_str());
        };
    }
};

class BlockDriverTest : public test::FrameworkTest {
protected:
    // This body runs before the base class is torn down, so a probe that is still alive was not
    // given back by its test.
    ~BlockDriverTest() override { EXPECT_EQ(Probe::alive, 0); }

    void call(Block& block) {
        controller.cycle([&] { runComponent<Block, Probe>(&block); });
    }

    // Long enough for one job and its answer.
    void settle(Block& block) {
        call(block);
        controller.finishBackground();
        call(block);
    }

    void disable(Block& block) {
        block.Enable = false;
        settle(block);
        expectShown(block, false, 0);
        EXPECT_THAT(block.Internal, testing::Each(0U));
    }

    static void expectShown(const Block& block, bool active, Status status) {
        EXPECT_EQ(block.Active, active);
        EXPECT_EQ(block.StatusID, status);
        EXPECT_EQ(block.Error, isError(status));
        EXPECT_THAT(block.Info.Diag.StatusID,
                    testing::FieldsAre(status, severityOf(status), codeOf(status)));
    }

    // The block is a copy, so a test can reuse its own with another cause of failure. The extra
    // call checks that the refusal lasts and that its events come only once.
    void expectRefused(Block block, Status status, const Events& events) {
        settle(block);
        call(block);
        expectShown(block, false, status);
        EXPECT_EQ(takeEvents(), events);
        disable(block);
    }

    bool hasFaceplate(const char* name) {
        return controller.faceplate(name, "").find("trace C") != std::string::npos;
    }

    // Finds the component that holds the main place of the link, or null. The pointer counts as a
    // reference, and a shutdown waits until it is gone.
    Tevik::Pointer<IComponentService> occupant() {
        return serviceCast<IComponentService>(
            registry->findService("vorn.Component.Service", true));
    }

    VnComIdentType link = controller.link("Link");
};

TEST_F(BlockDriverTest, EachTypeOfComponentTakesItsPlaceAndGivesItBack) {
    const std::pair<ComponentType::Enum, const char*> cases[] = {
        {ComponentType::Main, "Link"},
        {ComponentType::Joining, "Link.Probe"},
        {ComponentType::Child, "Link.Probe"},
        {ComponentType::Detached, "Link"},
    };
    for (const auto& [type, name] : cases) {
        SCOPED_TRACE(type);
        Block block(&link, type);
        call(block);
        // Calls alone do not activate the block, as the component comes from a background job that
        // has not run yet.
        call(block);
        expectShown(block, false, 0);

        settle(block);
        expectShown(block, true, 0);
        EXPECT_EQ(occupant() && occupant()->isActive(), type == ComponentType::Main);
        EXPECT_EQ(bool(registry->findChild(name)), type == ComponentType::Child);
        EXPECT_EQ(block.offers > 0, type != ComponentType::Detached);
        EXPECT_TRUE(hasFaceplate(name));
        EXPECT_TRUE(exists(services.configuration().path("Link")));

        disable(block);
        // C comes from the job; A and r fall into the same call, the second of settle(). Once
        // Enable has fallen, S follows and no further r.
        EXPECT_EQ(block.trace, "CArS");
        EXPECT_FALSE(occupant() || registry->findChild(name) || hasFaceplate(name));
    }
    EXPECT_EQ(takeEvents(), Events{});
}

TEST_F(BlockDriverTest, ABadLinkPreventsActivation) {
    const auto linkTo = [](uint32_t handle) {
        return VnComIdentType{{handle, linkCheckWord(handle)}};
    };
    VnComIdentType zeroed{};
    VnComIdentType reserved = linkTo(2);
    VnComIdentType empty = linkTo(0);
    expectRefused({nullptr, ComponentType::Main}, vnDATA_ERR_VNLINK_NULL, {});
    expectRefused({&zeroed, ComponentType::Main}, vnDATA_ERR_VNLINK_CORRUPT, {});
    expectRefused({&reserved, ComponentType::Main}, vnDATA_ERR_VNLINK_INVALID, {});
    // Handle 0 with a matching check word gets past the test that refuses the zeroed link and
    // fails only during activation, which reports an event.
    expectRefused({&empty, ComponentType::Main}, vnDATA_ERR_ACTIVATION,
                  {{vnDATA_ERR_VNLINK_CORRUPT, "vorn.Component.Activate", {"-"}}});
    EXPECT_EQ(services.com().emptyLinks(), 2U);
}

TEST_F(BlockDriverTest, APlaceThatIsTakenStaysWithItsOwner) {
    Block main(&link, ComponentType::Main);
    Block child(&link, ComponentType::Child);
    settle(main);
    settle(child);
    expectRefused({&link, ComponentType::Main}, vnDATA_ERR_VNLINK_IN_USE, {});
    expectRefused({&link, ComponentType::Child}, vnDATA_ERR_ACTIVATION,
                  {{Code::kChildExists, "Link", {"-", "Link.Probe", "Link"}}});
    // Disabling the refused blocks must not have cleared the places, which belong to main and
    // child.
    EXPECT_TRUE(occupant() && registry->findChild("Link.Probe"));
    disable(main);
    disable(child);
}

TEST_F(BlockDriverTest, AFailedActivationLeavesNothingBehind) {
    Block main(&link, ComponentType::Main);
    Block child(&link, ComponentType::Child);

    services.com().refusePosts(1);
    expectRefused(main, vnDATA_ERR_ACTIVATION, {});

    services.withdraw(IConfigService::kName);
    expectRefused(main, vnDATA_ERR_ACTIVATION,
                  {{Code::kServiceMissing, "Link", {"-", "vorn.Com.Config"}}});
    services.offer(IConfigService::kName);

    services.withdraw(IRegistryFactory::kName);
    expectRefused(child, vnDATA_ERR_ACTIVATION,
                  {{Code::kServiceMissing, "Link", {"-", "vorn.Com.Factory"}}});
    services.offer(IRegistryFactory::kName);

    services.registries().refuse(3);  // both ways to make one now, the first way next time
    expectRefused(child, vnDATA_ERR_ACTIVATION,
                  {{Code::kRegistryNotCreated, "Link", {"-", "Link.Probe"}}});

    // An error from onCreated() reaches the block unchanged, where the failures above become the
    // general activation error.
    main.creation = child.creation = vnDATA_ERR_PV_NAME_NULL;
    expectRefused(main, vnDATA_ERR_PV_NAME_NULL, {});
    expectRefused(child, vnDATA_ERR_PV_NAME_NULL, {});
    EXPECT_FALSE(occupant() || registry->findChild("Link.Probe") || hasFaceplate("Link"));
}

TEST_F(BlockDriverTest, ADamagedConfigurationPreventsActivation) {
    services.configuration().createConfiguration("Link", "vndatarecorder");
    test::writeFile(services.configuration().path("Link"), "{");
    Block block(&link, ComponentType::Main);
    settle(block);
    expectShown(block, false, vnDATA_ERR_CONFIG_INVALID);
    EXPECT_EQ(services.diagnostics().count(Code::kConfigurationNotCreated), 1U);
    EXPECT_FALSE(occupant());
}

TEST_F(BlockDriverTest, ABlockRunsWithoutItsFaceplate) {
    Block first(&link, ComponentType::Joining);
    Block namesake(&link, ComponentType::Joining);
    settle(first);
    settle(namesake);
    expectShown(namesake, true, 0);
    disable(first);
    disable(namesake);
    // Both blocks use the name Link.Probe, so the second registration fails, and so does one of
    // the two removals. Neither keeps a block from running or ending.
    EXPECT_EQ(services.diagnostics().count(Code::kWebHandlerNotRegistered), 1U);
    EXPECT_EQ(services.diagnostics().count(Code::kWebHandlerNotRemoved), 1U);
}

TEST_F(BlockDriverTest, ALinkErrorHidesTheComponentsWarningWhileItLasts) {
    Block block(&link, ComponentType::Main);
    block.creation = vnDATA_WRN_SAMPLING_TIME;
    settle(block);
    EXPECT_GT(block.offers, 0);
    EXPECT_TRUE(hasFaceplate("Link"));

    VnComIdentType other = controller.link("Other");
    // The handle is the right one and only the check word is wrong, so this link is corrupt and
    // not changed.
    VnComIdentType corrupt{{link.Internal[0], 0}};
    const std::pair<VnComIdentType*, Status> steps[] = {
        {&other, vnDATA_ERR_VNLINK_CHANGED},   {&other, vnDATA_ERR_VNLINK_CHANGED},
        {&corrupt, vnDATA_ERR_VNLINK_CORRUPT}, {nullptr, vnDATA_ERR_VNLINK_NULL},
        {&link, vnDATA_WRN_SAMPLING_TIME},
    };
    for (const auto& [shownLink, status] : steps) {
        block.VnLink = shownLink;
        call(block);
        expectShown(block, true, status);
    }
    // One r comes from settle() and one from each of the five steps: a link error does not stop a
    // component that is already active.
    EXPECT_EQ(block.trace, "CArrrrrr");
    disable(block);
}

TEST_F(BlockDriverTest, AComponentMayTakeItsTimeToBecomeActiveOrNeverGetThere) {
    Block slow(&link, ComponentType::Main);
    slow.creation = vnDATA_WRN_SAMPLING_TIME;
    slow.activationRefusals = 1;
    settle(slow);
    expectShown(slow, false, vnDATA_WRN_SAMPLING_TIME);
    EXPECT_FALSE(occupant()->isActive());
    call(slow);
    disable(slow);
    EXPECT_EQ(slow.trace, "CAArS");

    Block brief(&link, ComponentType::Main);
    call(brief);
    controller.finishBackground();
    disable(brief);
    // Switched off before its first turn, the component is asked with disabling set, notes D in
    // place of A, and is shut down without having run.
    EXPECT_EQ(brief.trace, "CDS");
}

TEST_F(BlockDriverTest, ShutdownWaitsForTheComponentAndItsRegistryAndIsNotCalledOff) {
    Block block(&link, ComponentType::Main);
    block.shutdownRefusals = 2;
    block.startsCommand = true;
    settle(block);
    auto reference = occupant();
    block.Enable = false;
    call(block);
    // Enabling again during a shutdown takes effect only once the shutdown has ended.
    block.Enable = true;
    for (int turn = 0; turn < 6; ++turn) {
        services.scheduler().step();
        call(block);
    }
    // Two refusals and one consent make three S. After that only the reference holds the shutdown
    // up, and the outputs stay as they were.
    EXPECT_EQ(block.trace, "CArSSS");
    EXPECT_TRUE(block.Active && block.CommandBusy);
    EXPECT_FALSE(reference->isActive());

    reference = nullptr;
    settle(block);
    EXPECT_FALSE(block.Active || block.CommandBusy);
    settle(block);
    expectShown(block, true, 0);
    disable(block);
    EXPECT_EQ(takeEvents(), Events{});
}

TEST_F(BlockDriverTest, ARecyclerThatIsRefusedOrAbortedIsPostedAgain) {
    Block block(&link, ComponentType::Main);
    settle(block);
    block.Enable = false;
    services.com().refusePosts(2);
    settle(block);
    services.scheduler().abortNext();
    settle(block);
    EXPECT_TRUE(block.Active);
    disable(block);
    // The single S shows that the component is not asked again when only the job is repeated.
    EXPECT_EQ(block.trace, "CArS");
    EXPECT_FALSE(occupant());
}

TEST_F(BlockDriverTest, ADamagedInstanceStartsOverWithoutFollowingItsFirstWord) {
    // The pairs are a stray address with a stray state, the same address with state 0, and a stray
    // state without a component. 0x1234 is not the address of a probe, so it must not be
    // dereferenced.
    for (const auto& [component, state] : {std::pair{0x1234U, 7U}, {0x1234U, 0U}, {0U, 3U}}) {
        Block block(&link, ComponentType::Main);
        block.Internal[0] = component;
        block.Internal[1] = state;
        block.StatusID = -1;
        call(block);
        expectShown(block, false, 0);
        settle(block);
        expectShown(block, true, 0);
        disable(block);
    }
}

// The blocks compete for their places, so that activations fail as well as succeed.
TEST(ThreadedBlockDriverTest, BlocksSurviveBeingSwitchedAtRandom) {
    const test::TemporaryDirectory directory;
    host::Controller controller({.directory = directory.path(), .time = host::Time::Simulated});
    const test::StartedLibrary library;
    VnComIdentType link = controller.link("Link");
    // The vector gets its full size before the first call, because growing it later would move
    // blocks whose addresses are in use.
    std::vector<Block> blocks(2, {&link, ComponentType::Main});
    blocks.resize(4, {&link, ComponentType::Child});
    blocks.resize(6, {&link, ComponentType::Joining});
    blocks.emplace_back(nullptr, ComponentType::Main);
    const auto callAll = [&] {
        controller.cycle([&] {
            for (Block& block : blocks) {
                runComponent<Block, Probe>(&block);
            }
        });
    };

    std::minstd_rand random(1);
    for (int activations = 0; activations < 500;) {
        Block& block = blocks[random() % blocks.size()];
        // Counts an activation when its block is about to be switched off, so those that failed do
        // not count towards the 500.
        activations += block.Active && block.Enable ? 1 : 0;
        block.Enable = !block.Enable;
        callAll();
        std::this_thread::yield();
    }

    for (Block& block : blocks) {
        block.Enable = false;
    }
    // A block switched off while its creation was under way needs one round to be shut down and
    // another to be freed.
    for (int round = 0; round < 3; ++round) {
        controller.finishBackground();
        callAll();
    }
    for (const Block& block : blocks) {
        EXPECT_THAT(block.Internal, testing::Each(0U));
        // Each life is C, then either A with at least one r or a D, then S; a block that was not
        // created has an empty trace.
        EXPECT_THAT(block.trace, testing::MatchesRegex("(C(Ar+|D)S)*"));
    }
    EXPECT_EQ(Probe::alive, 0);
}

}  // namespace
}  // namespace vorn
