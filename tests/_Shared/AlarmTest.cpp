/*
 * Raises two alarms through one adapter and reads back what the host's alarm services recorded. An
 * alarm has both an index and a name, and which of them identifies it depends on the service on
 * offer. The tests attach the adapter themselves, since calls made before that are part of what
 * they check.
 */
#include "_Shared/alarms/Alarm.h"

#include "_Shared/logging/Log.h"
#include "host/services/IndexedAlarms.h"
#include "host/services/NamedAlarms.h"
#include "tests/_Shared/FrameworkTest.h"

namespace vorn {
namespace {

using host::AlarmState;

class AlarmTest : public test::FrameworkTest {
protected:
    AlarmState state(const char* name) { return services.alarms().state("Link", name); }

    void setWithDetails() {
        second.create()
            .attach_(AlarmInfo<const char*>{"None", nullptr})
            .attach_(AlarmInfo<const char*>{"Name", "x"})
            .attach_(AlarmInfo<const char*>{"Unit", "m"})
            .attach_(AlarmInfo<int32_t>{"Low", -1})
            .attach_(AlarmInfo<double>{"High", 2.5})
            .linkLogEvent_(Log::event(Code::kNullData, "Name"))
            .set();
    }

    AlarmSystemAdapter adapter;
    Alarm first{adapter, 0, "First"};
    Alarm second{adapter, 1, "Second"};
};

TEST_F(AlarmTest, AlarmsGoByName) {
    adapter.attachTo(registry);
    first.set();
    // The numbers count how often the alarm was set and reset; setDiscrete() below adds one to
    // both without leaving it active.
    EXPECT_EQ(state("First"), (AlarmState{true, 1, 0}));
    first.reset();
    first.setDiscrete();
    EXPECT_EQ(state("First"), (AlarmState{false, 2, 2}));
    setWithDetails();
    // The detail None has a null value and is left out.
    EXPECT_EQ(state("Second").detail, "Name=x, Unit=m, Low=-1, High=2.5, Event=0xC09003ED");
}

TEST_F(AlarmTest, ASystemThatGoesByIndexPrevails) {
    adapter.attachTo(registry);
    services.offer(host::IndexedAlarms::kName);
    services.withdraw(host::NamedAlarms::kName);
    // The named service comes back last and still does not take over from the indexed one.
    services.offer(host::NamedAlarms::kName);

    first.set();
    first.reset();
    first.setDiscrete();
    setWithDetails();
    EXPECT_EQ(state("0"), (AlarmState{false, 2, 2}));
    EXPECT_EQ(state("1"), (AlarmState{true, 1, 0, "x"}));
    EXPECT_EQ(state("First"), AlarmState{});
}

TEST_F(AlarmTest, WithoutASystemNothingHappensOrIsRemembered) {
    first.set();
    EXPECT_EQ(adapter.attachTo(nullptr), Code::kBadArgument);
    EXPECT_EQ(adapter.attachTo(registry), 0);
    EXPECT_EQ(adapter.attachTo(registry), -1);

    services.withdraw(host::NamedAlarms::kName);
    first.setDiscrete();
    setWithDetails();
    services.offer(host::NamedAlarms::kName);
    first.set();
    // The count of 1 shows that neither the set before attaching nor the one while the service was
    // away is made up for.
    EXPECT_EQ(state("First"), (AlarmState{true, 1, 0}));
    EXPECT_EQ(state("Second"), AlarmState{});
}

}  // namespace
}  // namespace vorn
