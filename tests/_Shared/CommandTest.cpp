/*
 * Checks how a command's outcome shows in a block's outputs, and how an asynchronous result
 * changes state. outputsOf() replays a script of events against the command policy and collects
 * the outputs after each call, so a case is a pair of short texts. The result type is tested
 * directly, through a token that reports to its source.
 */
#include <gtest/gtest.h>

#include "_Shared/components/AsyncResult.h"
#include "_Shared/components/ComponentPolicies.h"

namespace vorn {
namespace {

using Block = struct VnDataRecorderConfig;

// Each word of a script is one block call, and each letter an event in it. The answer has a word
// for each call too: Busy, Done, and an Error or a Warning, or '-' for nothing.
std::string outputsOf(std::string_view script) {
    Block block{};
    Internal::StatusContainer owner;
    ComponentPolicies::SingleCommand<Block, ResetPolicies::AutoReset> command;
    command.reportCommandsTo(owner);
    command.commandCyclicCore(&block);

    std::string outputs;
    const auto endCall = [&] {
        command.commandCyclicCore(&block);
        // The input falls after each call, so R has to stand in every word in which it is to be
        // held.
        block.ErrorReset = false;
        const std::string shown = std::string(block.CommandBusy, 'B') +
                                  std::string(block.CommandDone, 'D') +
                                  (owner.status() == 0       ? ""
                                   : isError(owner.status()) ? "E"
                                                             : "W");
        outputs += (outputs.empty() ? "" : " ") + (shown.empty() ? "-" : shown);
    };
    // A dot matches no case and only gives a call without events its word.
    for (const char event : script) {
        // clang-format off
        switch (event) {
            case 's': command.commandStarted(); break;
            case 'f': command.commandFinished(); break;
            case 'e': command.commandFailed(vnDATA_ERR_CONFIG_LOAD); break;
            case 'w': command.commandFailed(vnDATA_WRN_CONFIG_LOAD); break;
            case 'i': command.commandFailed(vnDATA_INF_WAIT_RECORDER_FB); break;
            case 'r': command.commandReleased(); break;
            case 'a': command.commandAbandoned(); break;
            case 'R': block.ErrorReset = true; break;
            case ' ': endCall(); break;
        }
        // clang-format on
    }
    endCall();
    return outputs;
}

// In "s r f . ." the input falls while the command is busy, so Done shows for the one call that
// ends it and is gone in the next. An informational code, as in "s i r", counts as Done and leaves
// the owner's status at 0.
TEST(CommandTest, AnOutcomeShowsUntilTheInputFallsAndForAtLeastOneCall) {
    const std::pair<const char*, const char*> cases[] = {
        {"s . f . r", "B B D D -"},
        {"s r f . .", "B B D - -"},
        {"s e . r", "B E E -"},
        {"s r e .", "B B E -"},
        {"s w . r", "B DW DW -"},
        {"s i r", "B D -"},
        {"e . r", "E E -"},  // a refused start
        {"s e R . r s", "B E - - - B"},
        {"sR eR R . R", "B E E E -"},  // only a rising edge acknowledges
        {"f r s f e", "- - B D D"},    // events out of place
        {"s a .", "B D -"},
        {"s r a .", "B B D -"},
        {"s e a", "B E -"},
    };
    for (const auto& [script, outputs] : cases) {
        EXPECT_EQ(outputsOf(script), outputs) << script;
    }
}

TEST(AsyncResultTest, OnlyStartedWorkEndsAndOnlyOnce) {
    AsyncResultSource<> source;
    AsyncResultToken<> token(source);
    EXPECT_FALSE(token.failed(Code::kFailed));
    EXPECT_EQ(source.state(), AsyncState::Idle);

    EXPECT_TRUE(token.started());
    // An abort ends the work like any other outcome, so nothing further is accepted until reset().
    EXPECT_TRUE(token.aborted());
    EXPECT_FALSE(token.started());
    EXPECT_FALSE(token.completed());
    EXPECT_EQ(source.state(), AsyncState::Aborted);
    EXPECT_EQ(source.result(), Code::kAborted);

    source.reset();
    EXPECT_EQ(source.result(), 0);
    EXPECT_TRUE(token.started());
    // A token without a source refuses both reports.
    EXPECT_FALSE(AsyncResultToken<>().started());
    EXPECT_FALSE(AsyncResultToken<>().completed());
}

}  // namespace
}  // namespace vorn
