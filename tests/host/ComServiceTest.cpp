#include <optional>
#include <thread>

#include "host/services/Diagnostics.h"
#include "host/services/Texts.h"
#include "platform/Tasks.h"
#include "tests/host/ServicesTest.h"

namespace test {
namespace {

using testing::ElementsAre;
using vorn::Status;
using vorn::Code::kCallAgain;

struct Token : vorn::IAsyncResult {
    explicit Token(Names& log) : log(log) {}
    bool started() override { return note("started"); }
    bool failed(Status status) override { return note("failed " + std::to_string(status)); }
    bool completed() override { return note("completed"); }
    bool aborted() override { return note("aborted"); }

    bool note(const std::string& report) {
        log.push_back(report);
        return true;
    }
    Names& log;
};

class ComServiceTest : public ServicesTest {
protected:
    // Gives the answers one by one, and then the last for ever.
    Function* job(const std::string& name, const std::vector<Status>& answers = {0}) {
        return new Function([=, this, turn = size_t{0}]() mutable {
            log.push_back(name);
            return answers[std::min(turn++, answers.size() - 1)];
        });
    }

    Function* watchedJob(const std::vector<Status>& answers) {
        Function* function = job("run", answers);
        function->onDelete = [this] { log.emplace_back("deleted"); };
        return function;
    }

    Names finish() {
        controller.finishBackground();
        return std::exchange(log, {});
    }

    Names log;
    Token token{log};
};

TEST_F(ComServiceTest, WorkRunsInOrderAndAJobThatAsksAgainGoesToTheBack) {
    com.postJob(job("a", {kCallAgain, kCallAgain, 0}), nullptr, true, 0);
    com.runFunction(job("once", {kCallAgain}), nullptr, true, 0);
    com.postJob(job("b"), nullptr, true, 0);

    EXPECT_TRUE(services.scheduler().step());
    EXPECT_THAT(log, ElementsAre("a"));
    EXPECT_THAT(finish(), ElementsAre("a", "once", "b", "a", "a"));
}

TEST_F(ComServiceTest, TheFinalReportComesAfterTheFunctionIsGone) {
    com.postJob(watchedJob({kCallAgain, 0}), &token, true, 0);
    EXPECT_THAT(finish(), ElementsAre("started", "run", "run", "deleted", "completed"));

    const std::unique_ptr<Function> unowned(watchedJob({-5}));
    com.postJob(unowned.get(), &token, false, 0);
    EXPECT_THAT(finish(), ElementsAre("started", "run", "failed -5"));
}

TEST_F(ComServiceTest, RefusedAndAbortedWorkIsDeletedWithoutRunning) {
    com.refusePosts(1);
    EXPECT_LT(com.postJob(watchedJob({0}), &token, true, 0), 0);
    EXPECT_THAT(finish(), ElementsAre("deleted"));

    services.scheduler().abortNext();
    EXPECT_EQ(com.postJob(watchedJob({0}), &token, true, 0), 0);
    com.postJob(job("next"), nullptr, true, 0);
    EXPECT_THAT(finish(), ElementsAre("started", "deleted", "aborted", "next"));
}

TEST_F(ComServiceTest, ProcessIdleRunsTheOthersHoweverManyDoTheSame) {
    constexpr int kJobs = 100'000;
    int begun = 0;
    int begunWhenTheFirstWentOn = 0;
    for (int i = 0; i < kJobs; ++i) {
        const auto body = [&] {
            const bool first = ++begun == 1;
            com.processIdle();
            begunWhenTheFirstWentOn = first ? begun : begunWhenTheFirstWentOn;
            return 0;
        };
        com.postJob(new Function(body), nullptr, true, 0);
    }
    controller.finishBackground();
    EXPECT_EQ(begun, kJobs);
    EXPECT_EQ(begunWhenTheFirstWentOn, kJobs);
}

TEST_F(ComServiceTest, ASteppedJobMayRunACycleWhichRunsNoJobs) {
    const auto body = [&] {
        controller.cycle([&] {
            EXPECT_TRUE(TcIsCyclicContext(0));
            com.postJob(job("posted"), nullptr, true, 0);
            com.processIdle();
        });
        EXPECT_FALSE(TcIsCyclicContext(0));
        log.emplace_back("outer");
        return 0;
    };
    com.postJob(new Function(body), nullptr, true, 0);
    EXPECT_THAT(finish(), ElementsAre("outer", "posted"));
}

TEST_F(ComServiceTest, ARequestIsAnsweredWheneverItsServiceAppearsUntilWithdrawn) {
    const char* name = host::Texts::kName;
    Listener reference;
    com.refuseRequests(1);
    EXPECT_LT(com.requestService(name, vorn::kServiceVersion, &reference), 0);
    EXPECT_EQ(com.requestService(name, vorn::kServiceVersion, &reference), 0);
    com.addServiceRef(&reference);

    services.withdraw(name);
    EXPECT_FALSE(find<vorn::ITextService>());
    services.offer(name);
    com.removeServiceRef(&reference);
    services.withdraw(name);
    services.offer(name);

    EXPECT_THAT(reference.assigned, ElementsAre(&services.texts(), &services.texts()));
    EXPECT_THAT(reference.heard, ElementsAre(name));
}

TEST_F(ComServiceTest, TheOperatingSystemKnowsItUnlessItIsAbsent) {
    EXPECT_EQ(vorn::serviceCast<vorn::IComService>(VnComHandle()).get(), &com);
    EXPECT_EQ(GetServiceRegistry()->getService("vorn.Com", vorn::kServiceVersion).get(), &com);
    com.setAbsent(true);
    EXPECT_EQ(VnComHandle(), 0U);
    EXPECT_FALSE(GetServiceRegistry()->getService("vorn.Com", vorn::kServiceVersion));
}

TEST(ComServiceLifeTest, AReferenceCarriesOverFromOneControllerToTheNext) {
    host::ComService& com = host::ComService::instance();
    const TemporaryDirectory directory;
    Listener logger;
    com.requestService(host::Diagnostics::kName, vorn::kServiceVersion, &logger);
    com.addServiceRef(&logger);

    for (int round = 0; round < 2; ++round) {
        EXPECT_LT(com.postJob(new Function([] { return 0; }), nullptr, true, 0), 0);
        com.processIdle();
        host::Controller controller(steppedOptions(directory.path()));
        ASSERT_EQ(logger.assigned.size(), round + 1U);
        EXPECT_EQ(logger.assigned.back(), &controller.services().diagnostics());
    }
    EXPECT_THAT(logger.heard, testing::Contains(host::Diagnostics::kName).Times(2));
}

class BackgroundTest : public testing::TestWithParam<host::Background> {
protected:
    TemporaryDirectory directory;
    std::optional<host::Controller> controller{host::Options{
        .directory = directory.path(), .time = host::Time::Simulated, .background = GetParam()}};
    host::ComService& com = controller->services().com();
};

TEST_P(BackgroundTest, AJobThatNeverEndsHoldsNothingUpAndIsAbortedAtTheEnd) {
    Names log;
    Token token(log);
    std::atomic<bool> free = false;
    std::atomic<bool> done = false;
    com.postJob(new Function([] { return kCallAgain; }), &token, true, 0);
    com.postJob(new Function([&] { return free ? 0 : kCallAgain; }, [&] { done = true; }), nullptr,
                true, 0);
    controller->finishBackground();
    EXPECT_FALSE(done);

    free = true;
    controller->finishBackground();
    EXPECT_TRUE(done);

    controller.reset();
    EXPECT_THAT(log, ElementsAre("started", "aborted"));
}

INSTANTIATE_TEST_SUITE_P(Both, BackgroundTest,
                         testing::Values(host::Background::Thread, host::Background::Stepped));

// The plain variables are the test: the thread sanitizer objects if two of the three overlap.
TEST(BetweenCyclesTest, SectionsExcludeCyclesAndJobsAndStarveNeither) {
    constexpr int kSections = 300;
    const TemporaryDirectory directory;
    host::Controller controller({.directory = directory.path(), .time = host::Time::Simulated});
    host::Services& services = controller.services();
    bool inCycle = false;
    bool inJob = false;
    int sections = 0;

    const auto body = [&] {
        inJob = true;
        services.betweenCycles([&] {
            services.betweenCycles([&] { ++sections; });
            EXPECT_FALSE(inCycle);
        });
        inJob = false;
        return 0;
    };
    for (int i = 0; i < kSections; ++i) {
        services.com().postJob(new Function(body), nullptr, true, 0);
    }
    for (int seen = 0, cycles = 0; seen < kSections; ++cycles) {
        controller.cycle([&] {
            inCycle = true;
            std::this_thread::yield();
            seen = sections;
            inCycle = false;
        });
        if (cycles % 10 == 0) {
            services.betweenCycles([&] { EXPECT_FALSE(inJob); });
        }
    }
    controller.finishBackground();
}

}  // namespace
}  // namespace test
