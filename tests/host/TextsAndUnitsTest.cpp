#include "host/services/Display.h"
#include "host/services/Texts.h"
#include "tests/host/ServicesTest.h"

namespace test {
namespace {

using vorn::UnitDisplayMode;
using namespace vorn::MeasurementSystem;

class TextsAndUnitsTest : public ServicesTest,
                          public vorn::ITextObserver,
                          public vorn::ITextArgumentProvider {
protected:
    void onText(llvm::StringRef given) override { text = given.str(); }

    vorn::Status getArgument(uint32_t index, vorn::ITextObserver& observer) override {
        if (index > 0) {
            return vorn::Code::kBadArgument;
        }
        observer.onText("42");
        return 0;
    }

    std::string text;
};

TEST_F(TextsAndUnitsTest, ReferencesAreResolvedAndAllElseStays) {
    host::Texts& texts = services.texts();
    texts.add("Plant/Line", "Batch", "de", "Charge {0}");
    EXPECT_EQ(texts.getText("Plant/Line", "Batch", "de", *this), 0);
    EXPECT_EQ(text, "Charge {0}");
    EXPECT_LT(texts.getText("Plant/Line", "Batch", "en", *this), 0);

    texts.formatText("}{ {$Plant/Line/Batch}, {$No/Such} {::a b} {} {$", "de", *this);
    EXPECT_EQ(text, "}{ Charge {0}, {$No/Such} {::a b} {} {$");
    texts.formatText("{$Plant/Line/Batch} {1}", "de", kMetric, *this, *this);
    EXPECT_EQ(text, "Charge 42 {1}");
}

TEST_F(TextsAndUnitsTest, AUnitHoldsForItsPvAndMeasurementSystemOnly) {
    host::Display& display = services.display();
    display.setUnit("tank.temp", kImperial, {1.8, 32, "°F", "degrees Fahrenheit"});
    EXPECT_EQ(display.findMeasurementSystem("imperial"), 1);
    EXPECT_EQ(display.findMeasurementSystem("nautical"), -1);

    vorn::ConvertedValue answer;
    display.convertValue(100, "tank.temp", kImperial, 0, &answer);
    EXPECT_TRUE(answer.valid);
    EXPECT_EQ(answer.value, 212);
    display.requestUnitText("tank.temp", kImperial, "en", UnitDisplayMode::Abbreviated, this);
    EXPECT_EQ(text, "°F");
    display.requestUnitText("tank.temp", kImperial, "en", UnitDisplayMode::Full, this);
    EXPECT_EQ(std::exchange(text, ""), "degrees Fahrenheit");

    for (const auto& [pv, system] :
         {std::pair{"tank", kImperial}, {"tank.temp", kMetric}, {"tank.temp", kNone}}) {
        display.convertValue(100, pv, system, 0, &answer);
        display.requestUnitText(pv, system, "en", UnitDisplayMode::Full, this);
        EXPECT_FALSE(answer.valid);
        EXPECT_EQ(text, "");
    }
}

}  // namespace
}  // namespace test
