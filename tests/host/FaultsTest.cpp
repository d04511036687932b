#include "host/os/Faults.h"

#include <gtest/gtest.h>

namespace {

using host::Faults;

// Makes the calls A B A B A B, and marks those that fail with an x.
std::string outcome(Faults& faults) {
    std::string marks;
    for (const char* name : {"A", "B", "A", "B", "A", "B"}) {
        marks += faults.strikes(name) ? 'x' : '.';
    }
    return marks;
}

TEST(FaultsTest, StrikeTheNthCallFromNowOnceOrForGood) {
    Faults faults;
    EXPECT_EQ(outcome(faults), "......");
    faults.failCall(1, Faults::Once);
    faults.failCall(3, Faults::Once);
    EXPECT_EQ(outcome(faults), "x.x...");
    faults.failCall(5, Faults::ForGood);
    EXPECT_EQ(outcome(faults), "....xx");
    faults.clear();
    EXPECT_EQ(outcome(faults), "......");
    EXPECT_EQ(faults.calls(), 24U);
    EXPECT_EQ(faults.struck(), 4U);
    EXPECT_EQ(faults.lastStruck(), "B");
}

TEST(FaultsTest, StrikeCallsByName) {
    Faults faults;
    faults.failCallsNamed("B");
    faults.failCallsNamed("A", 1, Faults::ForGood);
    EXPECT_EQ(outcome(faults), ".xx.x.");
}

}  // namespace
