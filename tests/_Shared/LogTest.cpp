/*
 * Follows events from Log, Log::Result and LocalLog to where they end up. Sent events normally
 * reach the controller's diagnostic service, where takeEvents reads and clears them, so one
 * comparison does not see the events of an earlier one. After a redirection they go to a logbook
 * instead, and the service must stay empty.
 */
#include "_Shared/logging/Log.h"

#include "_Shared/logging/LocalLog.h"
#include "tests/_Shared/FrameworkTest.h"

namespace vorn {
namespace {

using test::Events;
using testing::_;
using testing::ElementsAre;
using testing::FieldsAre;

using LogTest = test::FrameworkTest;

// Two different codes, so that an expectation shows which one became the event's own and which one
// its cause.
constexpr Status kFirst = Code::kBadArgument;
constexpr Status kSecond = Code::kNullData;

TEST_F(LogTest, TheFirstArgumentNamesTheCause) {
    const Log::EventRef parent = Log::event(kFirst, registry);
    parent.with(1U, 2.5, "text").send();
    Log::event(parent, kSecond, "Name").send();
    // An empty reference counts as no cause: the first argument becomes a dash and no parent is
    // linked. A plain status as cause, as in the last call, fills the argument but links no parent
    // either.
    Log::event(Log::EventRef(), kSecond, "Name").send();
    Log::event(fromOsStatus(20725), kFirst, Tevik::Pointer(registry)).send();
    Log::event(kSecond, kFirst, static_cast<IRegistry*>(nullptr)).send();
    EXPECT_EQ(takeEvents(), (Events{{kFirst, "Link", {"-", 1U, 2.5, "text"}},
                                    {kSecond, "Name", {kFirst}, kFirst},
                                    {kSecond, "Name", {"-"}},
                                    {kFirst, "Link", {20725}},
                                    {kFirst, "", {kSecond}}}));
}

TEST_F(LogTest, TextsAreFormattedAndCut) {
    // The blanks are cut from 300 to 255 characters.
    Log::debug(nullptr, "%300s", "");
    Log::info(nullptr, "Name", kFirst, "%d", 1);
    Log::warning(registry, nullptr, kFirst, "%d", 2);
    // A registry given along with a name wins: the source is Link, not Name.
    Log::error(Tevik::Pointer(registry), "Name", kFirst, "%d", 3);
    EXPECT_EQ(takeEvents(), (Events{{Code::kDebugText, "", {std::string(255, ' ')}},
                                    {kFirst, "Name", {"1"}},
                                    {kFirst, "Link", {"2"}},
                                    {kFirst, "Link", {"3"}}}));
}

TEST_F(LogTest, AResultPassesItsCauseAndSourceOn) {
    // Without an event there is no source to pass on. replaceWith still hands over the status as
    // the cause, while log leaves a dash.
    const Log::Result bare{kFirst, {}};
    bare.replaceWith(kSecond).event.send();
    bare.log(kSecond).send();
    // With an event, its source is inherited and it becomes the parent, whichever of the two calls
    // is used.
    Log::Result{kFirst, Log::event(kFirst, registry)}.replaceWith(kSecond).event.send();
    Log::Result{kFirst, Log::event(kFirst, "Name")}.log(kSecond).send();
    EXPECT_EQ(takeEvents(), (Events{{kSecond, "", {kFirst}},
                                    {kSecond, "", {"-"}},
                                    {kSecond, "Link", {kFirst}, kFirst},
                                    {kSecond, "Name", {kFirst}, kFirst}}));
}

TEST_F(LogTest, LoggingFollowsTheServiceAsItGoesAndComes) {
    // The second round shows that a service that came back can be lost and found again.
    for (int round = 0; round < 2; ++round) {
        services.withdraw(IDiagnosticService::kName);
        // Without the service the reference is empty and tests as false; the following text is
        // dropped without a warning.
        EXPECT_FALSE(Log::event(kFirst, "Name"));
        Log::debug("Name", "lost");
        services.offer(IDiagnosticService::kName);
        Log::debug("Name", "kept");
        EXPECT_EQ(takeEvents(), (Events{{Code::kDebugText, "Name", {"kept"}}}));
    }
    EXPECT_TRUE(logbooks.warnings().empty());
}

TEST_F(LogTest, ARefusedLoggerWarnsOnceAndStaysSilent) {
    // A single request is refused, yet both events are lost and one warning is written, so the
    // refusal is remembered.
    services.com().refuseRequests(1);
    Log::event(kFirst, "Name").with(1).send();
    Log::event(kFirst, kSecond, "Name").send();
    EXPECT_EQ(takeEvents(), Events{});
    EXPECT_THAT(logbooks.warnings(), ElementsAre(FieldsAre(50000, _, _)));
}

TEST_F(LogTest, ARedirectionCountsFromBeforeTheFirstEventUntilExit) {
    LocalLog log("$vorn", 3);
    Log::redirect(log);
    {
        const Log::EventRef parent = Log::event(kFirst, registry).with(7U);
        parent.send();
        // Sending the same event again adds no record: the logbook holds one for the parent and
        // one for its child.
        parent.send();
        // The source is cut from 40 to 35 characters, and the child's record carries the record id
        // of its parent.
        Log::event(parent, kSecond, std::string(40, 'n').c_str()).send();
        EXPECT_THAT(logbooks.records("$vorn"),
                    ElementsAre(FieldsAre(parent->recordId(), kFirst, 0U, "Link", "-, 7"),
                                FieldsAre(_, kSecond, parent->recordId(), std::string(35, 'n'),
                                          std::to_string(kFirst))));
    }
    EXPECT_EQ(takeEvents(), Events{});

    // Exit ends the redirection, so the next event goes to the service. A redirection after that
    // first event has no effect, and both texts arrive there.
    VnLibrary::exit(0);
    Log::debug("Name", "first");
    Log::redirect(log);
    Log::debug("Name", "second");
    EXPECT_EQ(takeEvents().size(), 2U);
}

TEST_F(LogTest, LocalEventsComeBackFromThePoolClean) {
    LocalLog log("unknown", 0);
    for (int round = 0; round < 3; ++round) {
        // A reference stands for record 7 as a parent; sending it writes no record of its own.
        const auto reference = log.createReference(7);
        const auto event = log.create(kFirst, nullptr, nullptr);
        // An event must start without the parent of the previous round, and its record must show
        // this round's number alone.
        EXPECT_FALSE(event->parent());
        event->linkParent(reference);
        event->attach(round);
        log.send(reference);
        log.send(event);
    }
    EXPECT_THAT(logbooks.records(),
                ElementsAre(FieldsAre(_, kFirst, 7U, "", "0"), FieldsAre(_, kFirst, 7U, "", "1"),
                            FieldsAre(_, kFirst, 7U, "", "2")));
}

TEST_F(LogTest, ALocalEventWithoutADescriptionSaysSo) {
    LocalLog log("$vorn", 1);
    char text[9];
    // Nine bytes hold eight characters and the terminator; the result counts the characters
    // without it.
    EXPECT_EQ(log.create(1, nullptr, "")->getText(text, sizeof text, "en"), 8);
    EXPECT_STREQ(text, "Text not");
}

}  // namespace
}  // namespace vorn
