/*
 * Checks how a UnitConverter turns a recorded value and its unit text into the display unit that
 * the host's display service holds for a PV. The converter needs to be enabled and to have the
 * service, a unit id and a measurement system for which a unit is set; where one of them is
 * lacking, the value passes unchanged. The tests change these settings on one converter step by
 * step, so each check builds on the lines above it.
 */
#include "host/services/Display.h"
#include "host/services/Services.h"
#include "model/UnitConverter.h"
#include "tests/support/LibraryTest.h"

namespace vorn::VnData {
namespace {

class UnitsTest : public test::LibraryTest {
protected:
    // Each unit is a factor, an offset, and a short and a full name. Both are set for the imperial
    // system alone, so the metric one has none.
    UnitsTest() {
        display.setUnit("tank.level", MeasurementSystem::kImperialUs, {3.28084, 0, "ft", "feet"});
        display.setUnit("tank.heat", MeasurementSystem::kImperialUs, {1.8, 32, "°F", "Fahrenheit"});
        converter.displayService.assign(&display);
        converter.measurementSystem = MeasurementSystem::kImperialUs;
    }

    host::Display& display = controller.services().display();
    UnitConverter converter;
};

TEST_F(UnitsTest, AnEnabledConverterGivesTheDisplayUnitOfThePv) {
    std::string text = "old";
    converter.unitId = "tank.heat";
    EXPECT_EQ(converter.getDisplayValue(100), 100);  // not enabled
    EXPECT_EQ(converter.getUnitText(text), Code::kNoUnitText);
    // A converter that is not enabled leaves the caller's text as it was.
    EXPECT_EQ(text, "old");

    converter.enabled = true;
    // 100 * 1.8 + 32 = 212.
    EXPECT_DOUBLE_EQ(converter.getDisplayValue(100), 212);
    EXPECT_EQ(converter.getUnitText(text), 0);
    EXPECT_EQ(text, "°F");
    converter.displayMode = UnitDisplayMode::Full;
    converter.getUnitText(text);
    EXPECT_EQ(text, "Fahrenheit");
    converter.displayMode = UnitDisplayMode::None;
    EXPECT_EQ(converter.getUnitText(text), Code::kNoUnitText);
    // With the mode None an enabled converter reports no unit text and also empties the string,
    // unlike the case above.
    EXPECT_EQ(text, "");

    converter.displayMode = UnitDisplayMode::Abbreviated;
    converter.unitId = "tank.other";  // no unit given: the value stays
    EXPECT_EQ(converter.getDisplayValue(100), 100);
    converter.measurementSystem = MeasurementSystem::kMetric;
    converter.unitId = "tank.level";
    EXPECT_EQ(converter.getDisplayValue(100), 100);

    double values[] = {1, 2, 3};
    converter.measurementSystem = MeasurementSystem::kImperialUs;
    // The count is 2, so the third value has to stay at 3, while the second becomes 2 * 3.28084.
    convertUnits(values, 2, converter);
    EXPECT_DOUBLE_EQ(values[1], 6.56168);
    EXPECT_EQ(values[2], 3);
    // Without a unit id neither the values nor the text are touched.
    converter.unitId = nullptr;
    convertUnits(values, 3, converter);
    EXPECT_EQ(values[2], 3);
    text = "old";
    EXPECT_EQ(converter.getUnitText(text), Code::kNoUnitText);
    EXPECT_EQ(text, "old");
}

TEST_F(UnitsTest, WithoutTheServiceValuesPassAndOnlyAnEnabledConverterEmptiesTheText) {
    // No service is assigned. The mode None empties the text all the same, but not before the
    // converter is enabled.
    UnitConverter alone;
    alone.unitId = "tank.level";
    alone.displayMode = UnitDisplayMode::None;
    std::string text = "m";
    EXPECT_EQ(alone.getUnitText(text), Code::kNoUnitText);
    EXPECT_EQ(text, "m");
    alone.enabled = true;
    EXPECT_EQ(alone.getDisplayValue(5), 5);
    EXPECT_EQ(alone.getUnitText(text), Code::kNoUnitText);
    EXPECT_EQ(text, "");
    alone.displayMode = UnitDisplayMode::Abbreviated;
    text = "m";
    EXPECT_EQ(alone.getUnitText(text), Code::kNoUnitText);
    EXPECT_EQ(text, "m");

    converter.enabled = true;
    converter.unitId = "tank.level";
    // The service can also be taken away later, and values then pass as recorded.
    converter.displayService.assign(nullptr);
    EXPECT_EQ(converter.getDisplayValue(5), 5);
}

}  // namespace
}  // namespace vorn::VnData
