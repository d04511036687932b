#include <llvm/ADT/StringRef.h>

#include "host/services/IndexedAlarms.h"
#include "host/services/NamedAlarms.h"
#include "tests/host/ServicesTest.h"

namespace test {
namespace {

using host::AlarmState;

class AlarmsTest : public ServicesTest {
protected:
    Tevik::Pointer<vorn::IAlarmXService> namedSystem(const std::string& link) {
        const auto factory = find<vorn::IAlarmXFactory>(host::NamedAlarms::kName);
        return vorn::serviceCast<vorn::IAlarmXService>(factory->create(registryOf(link).get()));
    }

    void commit() {
        change->commit();
        change->release();
    }

    host::Alarms& alarms = services.alarms();
    Tevik::Pointer<vorn::IAlarmXService> named = namedSystem("Link");
    vorn::IAlarmChange* change = nullptr;
};

TEST_F(AlarmsTest, AlarmsByNameBelongToTheirRegistryAndEndWithTheCommit) {
    named->set("Limit", &change, 0);
    ASSERT_EQ(named->reset("Limit", &change, 0), 0);
    EXPECT_EQ(alarms.state("Link", "Limit"), (AlarmState{true, 1, 0}));
    commit();
    ASSERT_EQ(named->setReset("Limit", &change), 0);
    commit();
    EXPECT_EQ(alarms.state("Link", "Limit"), (AlarmState{false, 2, 2}));

    vorn::IAlarmBuilder* builder = nullptr;
    ASSERT_EQ(namedSystem("Other")->create("Limit", &builder, 0), 0);
    builder->attach("Pv", "tank.level");
    builder->attach("Value", 2.5);
    builder->set();
    builder->release();
    EXPECT_EQ(alarms.state("Other", "Limit"), (AlarmState{true, 1, 0, "Pv=tank.level, Value=2.5"}));
}

TEST_F(AlarmsTest, AlarmsByIndexComeOnOfferAndGoWithTheirFactory) {
    const char* name = host::IndexedAlarms::kName;
    EXPECT_FALSE(find<vorn::IAlarmFactory>(name));
    services.offer(name);
    const auto indexed = vorn::serviceCast<vorn::IAlarmService>(
        find<vorn::IAlarmFactory>(name)->create(registryOf("Link").get(), 3));
    EXPECT_EQ(indexed->set(2, "why"), 0);
    EXPECT_LT(indexed->set(3), 0);
    EXPECT_EQ(indexed->reset(2), 0);
    EXPECT_EQ(alarms.state("Link", "2"), (AlarmState{false, 1, 1, "why"}));

    Listener weakReference;
    com.addServiceRef(&weakReference);
    services.withdraw(name);
    EXPECT_THAT(weakReference.heard, testing::ElementsAre(name, "Link"));
}

TEST_F(AlarmsTest, AnAlarmThatChangesInEveryCycleDoesNotFloodTheJournal) {
    constexpr uint64_t kCyclesOf90Seconds = 9000;
    for (uint64_t i = 0; i < kCyclesOf90Seconds; ++i) {
        controller.cycle([&] {
            named->setReset("Limit", &change);
            commit();
        });
    }
    const std::string lines = journal();
    EXPECT_EQ(alarms.state("Link", "Limit").sets, kCyclesOf90Seconds);
    EXPECT_EQ(llvm::StringRef(lines).count("alarm Limit of Link"), 20U);
}

}  // namespace
}  // namespace test
