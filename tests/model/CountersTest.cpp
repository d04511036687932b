#include "model/Counters.h"
#include "model/Time.h"
#include "model/UnitConverter.h"
#include "tests/support/HostTest.h"

namespace vorn::VnData {
namespace {

class SetClock final : public ICurrentTime {
public:
    uint32_t value() override { return now; }
    uint32_t now = 0;
};

TEST(CountersTest, AnUpCounterWrapsAt32Bits) {
    Counter counter(UINT32_MAX - 1);
    counter.increase();
    EXPECT_EQ(counter.currentValue(), UINT32_MAX);
    counter.increase(3);
    EXPECT_EQ(counter.currentValue(), 2U);
    EXPECT_TRUE(counter.hasReached(0));
    EXPECT_TRUE(counter.hasReached(2));
    EXPECT_FALSE(counter.hasExceeded(2));
    EXPECT_TRUE(counter.hasExceeded(1));
    counter.setTo(9);
    EXPECT_EQ(counter.currentValue(), 9U);
    counter.reset();
    EXPECT_EQ(counter.currentValue(), 0U);
}

TEST(CountersTest, APeriodOnTheMillisecondClockOutlastsItsWrap) {
    SetClock clock;
    clock.now = 0xFFFFFF00;
    MsCounter timer(&clock);
    EXPECT_TRUE(timer.hasReached());  // a period of 0
    timer.setPeriod(500);
    clock.now = 0x000000F3;
    EXPECT_FALSE(timer.hasReached());
    clock.now = 0x000000F4;
    EXPECT_TRUE(timer.hasReached());
    EXPECT_EQ(timer.currentValue(), 500U);
    timer.restart();
    EXPECT_EQ(timer.currentValue(), 0U);
}

TEST(CountersTest, ACycleCounterCountsItsCalls) {
    MicroSecCounter timer(400);
    timer.setPeriod(2);
    for (int call = 1; call < 5; ++call) {
        EXPECT_FALSE(timer.hasReached()) << call;
    }
    EXPECT_TRUE(timer.hasReached());
    timer.restart();
    EXPECT_FALSE(timer.hasReached());

    MicroSecCounter unset(400);
    EXPECT_FALSE(unset.hasReached());  // a period of 0
}

class SystemInfoTest : public test::HostTest {};

TEST_F(SystemInfoTest, TheWrappersAnswerWhatTheControllerSays) {
    EXPECT_EQ(RuntimeSys().cycleTime(), 10000U);
    MemInfoWrapper memory;
    EXPECT_EQ(memory.run(), 0);
    EXPECT_GT(memory.dram(), 0U);
    EXPECT_EQ(BootMode::bootReason(), Os::kColdStart);

    DTStructure now{};
    EXPECT_EQ(Time::getDTTime(&now), 0);
    EXPECT_EQ(now.year, 2024);
    EXPECT_EQ(Time::getDTTime(nullptr), Code::kNullPointer);
    char text[11] = {};
    EXPECT_EQ(Time::getDTStringByPattern("%Y-%m-%d", text, sizeof text), 0);
    EXPECT_STREQ(text, "2024-03-07");
    EXPECT_EQ(Time::getDTStringByPattern(std::string(12, 'x'), text, sizeof text),
              Code::kInvalidValue);
}

TEST(UnitSettingTest, ALanguageMayBeFollowedByAMeasurementSystem) {
    const struct {
        const char* setting;
        bool isRead;
        const char* language;
        uint32_t system;
    } cases[] = {
        {"en", true, "en", MeasurementSystem::kNone},
        {"", true, "", MeasurementSystem::kNone},
        {"de|imperial", true, "de", 1},
        {"|imperial-us", true, "", 2},
        {"fr|metric", true, "fr", 0},
        {"fr|Metric", false, "fr", 77},
        {"en|7", true, "en", 7},
        {"en|", false, "en", 77},
        {"en|4294967296", false, "en", 77},
        {"en|-1", false, "en", 77},
    };
    for (const auto& [setting, isRead, language, system] : cases) {
        llvm::StringRef readLanguage = "none";
        uint32_t readSystem = 77;
        EXPECT_EQ(getLanguageAndMeasSystem(setting, readLanguage, readSystem), isRead) << setting;
        EXPECT_EQ(readLanguage, language) << setting;
        EXPECT_EQ(readSystem, system) << setting;
    }
}

}  // namespace
}  // namespace vorn::VnData
