#include <random>
#include <set>

#include "host/services/Display.h"
#include "tests/system/Rig.h"

namespace test {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;

// 25 temperatures; number i is 100 i + the cycle. The buffer holds 52 rows of them.
class ScreensTest : public RigTest {
protected:
    ScreensTest() {
        controller.declare("t", temperatures, host::PvType::array(IecTypeEnum::Real, 25));
        host::Display& display = controller.services().display();
        display.setUnit("t[0]", vorn::MeasurementSystem::kImperial, {1.8, 32, "°F", "Fahrenheit"});
        process = [this] {
            for (int i = 0; i < 25; ++i) {
                temperatures[i] = static_cast<REAL>(100 * i + counter);
            }
        };
        auto& block = addLimited("t", 0, 60);
        block.Unit = "°C";
        block.Description = "Zone";
        config.BufferSize = 16;
        config.AutoSave = false;
    }

    // Takes the rows 1 to `count`, and no more.
    void record(int count) {
        table.Enable = statistics.Enable = true;
        enable();
        start();
        counter = 0;
        run(count);
        stop();
    }

    void press(BOOL& input, int times = 1) {
        for (int i = 0; i < times; ++i) {
            input = true;
            run();
            EXPECT_FALSE(input);
        }
    }

    REAL temperatures[25] = {};
    VnDataTableType& grid = tableScreen.Table;
    VnDataStatisticsUITableType& lines = statisticsScreen.Table;
};

// The paging tests run once in each measurement system, in which every temperature has a unit.
struct Units {
    const char* language;
    double factor;
    double offset;
    const char* text;
};

void PrintTo(const Units& units, std::ostream* out) {
    *out << units.language;
}

class PagingTest : public ScreensTest, public testing::WithParamInterface<Units> {
protected:
    PagingTest() {
        for (int i = 0; i < 25; ++i) {
            controller.services().display().setUnit("t[" + std::to_string(i) + "]",
                                                    vorn::MeasurementSystem::kImperial,
                                                    {1.8, 32, "°F", "Fahrenheit"});
        }
        strcpy(tableScreen.Language, GetParam().language);
        strcpy(statisticsScreen.Language, GetParam().language);
    }

    static double shown(double value) { return value * GetParam().factor + GetParam().offset; }
};

INSTANTIATE_TEST_SUITE_P(Units, PagingTest,
                         testing::Values(Units{"en|metric", 1, 0, "°C"},
                                         Units{"de|imperial", 1.8, 32, "°F"}),
                         [](const auto& info) { return info.index == 0 ? "Metric" : "Imperial"; });

TEST_P(PagingTest, TheTablePagesThroughTheRowsThatAWrappedBufferHolds) {
    record(100);
    EXPECT_EQ(grid.Index[0], 48U);
    EXPECT_EQ(grid.Index[19], 67U);
    EXPECT_DOUBLE_EQ(grid.PV[0].Value[0], shown(49));
    EXPECT_DOUBLE_EQ(grid.PV[9].Value[19], shown(968));
    EXPECT_STREQ(grid.PV[0].Unit, GetParam().text);
    EXPECT_STREQ(grid.TimeStamp[0], "2024 03 07 05:04:03:530");
    EXPECT_EQ(grid.PV[0].LimitMonitor[11], vnDATA_WITHIN_LIMITS);
    EXPECT_EQ(grid.PV[0].LimitMonitor[12], vnDATA_UPPER_LIMIT_VIOLATED);

    // The ranges place the window among the 52 rows held, and hold still between presses.
    const auto expectWindowAt = [this](int offset) {
        EXPECT_EQ(grid.Index[0], 48U + offset);
        EXPECT_DOUBLE_EQ(grid.PV[0].Value[0], shown(49 + offset));
        EXPECT_NEAR(grid.RangeStartRows, offset * 100.0 / 52, 1e-4);
        EXPECT_NEAR(grid.RangeEndRows, (offset + 20) * 100.0 / 52, 1e-4);
    };
    expectWindowAt(0);
    const std::pair<BOOL*, int> moves[] = {
        {&grid.StepUp, 0},    {&grid.StepDown, 1},  {&grid.StepDown, 2},
        {&grid.PageDown, 20}, {&grid.PageDown, 32}, {&grid.StepDown, 32},
        {&grid.StepUp, 31},   {&grid.PageUp, 13},   {&grid.PageUp, 0}};
    for (const auto& [input, offset] : moves) {
        SCOPED_TRACE(offset);
        press(*input);
        expectWindowAt(offset);
        run();
        expectWindowAt(offset);
    }
    press(grid.PageDown, 2);
    EXPECT_FLOAT_EQ(grid.RangeEndRows, 100);
}

TEST_P(PagingTest, BothScreensPageThroughThePvsAndFollowTheirRemoval) {
    record(100);
    const std::tuple<BOOL*, BOOL*, int> moves[] = {
        {&grid.StepRight, &lines.StepRight, 1},  {&grid.PageRight, &lines.PageRight, 9},
        {&grid.PageRight, &lines.PageRight, 15}, {&grid.StepRight, &lines.StepRight, 15},
        {&grid.PageLeft, &lines.PageLeft, 7},    {&grid.StepLeft, &lines.StepLeft, 6}};
    for (const auto& [ofTable, ofStatistics, offset] : moves) {
        *ofTable = true;
        press(*ofStatistics);
        const std::string name = "t[" + std::to_string(offset) + "]";
        EXPECT_EQ(grid.PV[0].Name, name);
        EXPECT_DOUBLE_EQ(grid.PV[0].Value[2], shown(100 * offset + 51));
        EXPECT_EQ(lines.Data[0].Name, name);
        EXPECT_DOUBLE_EQ(lines.Data[0].Maximum, shown(100 * offset + 100));
        EXPECT_THAT(lines.Data[0].Range, DoubleNear(99 * GetParam().factor, 1e-9));
        EXPECT_STREQ(lines.Data[0].Unit, GetParam().text);
        EXPECT_EQ(lines.Data[9].DescriptionIndex, offset + 9);
        EXPECT_STREQ(lines.Data[10].Name, "");
        EXPECT_FLOAT_EQ(grid.RangeStartColumns, 4.0F * offset);
        EXPECT_FLOAT_EQ(lines.RangeEnd, 4.0F * (offset + 10));
    }

    limits[0].Enable = false;
    run(2);
    EXPECT_STREQ(grid.PV[0].Name, "");
    EXPECT_STREQ(lines.Data[0].Name, "");
    EXPECT_THAT((std::array{lines.RangeStart, lines.RangeEnd}), ElementsAre(100, 0));
    add("counter");
    run(2);
    EXPECT_STREQ(grid.PV[0].Name, "counter");
    EXPECT_STREQ(lines.Data[0].Name, "counter");
}

// The window keeps the size that it was enabled with, and shows as many of its rows as the setup
// asks for now.
TEST_F(ScreensTest, ASetupThatShrinksWhileEnabledShowsFewerRowsAndStepsAtOnce) {
    record(100);
    table.UISetup.ValueListSize = 1;
    press(grid.StepDown);
    EXPECT_THAT((std::array{grid.Index[0], grid.Index[1]}), ElementsAre(49, 0));
    EXPECT_STREQ(grid.TimeStamp[1], "");
    press(grid.StepDown);
    EXPECT_EQ(grid.Index[0], 50U);
    press(grid.PageDown);
    EXPECT_EQ(grid.Index[0], 68U);
}

TEST_F(ScreensTest, ListsOfSizeZeroShowNothingAndPagingLeavesThem) {
    table.UISetup.ValueListSize = 0;
    statistics.UISetup.PVListSize = 0;
    record(100);
    for (BOOL* input : {&grid.StepDown, &grid.PageDown, &grid.StepUp, &grid.PageUp, &grid.StepDown,
                        &lines.StepRight, &lines.PageRight, &lines.StepLeft}) {
        press(*input);
        EXPECT_STREQ(grid.PV[0].Name, "t[0]");
        for (int row = 0; row < 20; ++row) {
            EXPECT_STREQ(grid.TimeStamp[row], "");
            EXPECT_EQ(grid.Index[row], 0U);
            EXPECT_EQ(grid.PV[0].Value[row], 0);
        }
        EXPECT_THAT((std::array{grid.RangeStartRows, grid.RangeEndRows}), ElementsAre(0, 0));
        EXPECT_STREQ(lines.Data[0].Name, "");
        EXPECT_THAT((std::array{lines.RangeStart, lines.RangeEnd}), ElementsAre(0, 0));
    }
}

// Whatever structure UIConnect points at, the block fills it in the same call.
TEST_F(ScreensTest, AScreenTurnedToAnotherStructureFillsItAtOnce) {
    record(30);
    VnDataTableUIConnectType others[] = {VnDataTableUIConnectInitial(),
                                         VnDataTableUIConnectInitial()};
    others[1].AutoRefresh = false;
    VnDataStatisticsUIConnectType otherLines{};
    for (VnDataTableUIConnectType& other : others) {
        table.UIConnect = &other;
        statistics.UIConnect = &otherLines;
        run();
        EXPECT_STREQ(other.Table.TimeStamp[0], "2024 03 07 05:04:03:050");
        EXPECT_EQ(other.Table.PV[0].Value[19], 20);
        EXPECT_FLOAT_EQ(other.Table.RangeEndRows, 20 * 100.0F / 30);
        EXPECT_STREQ(otherLines.Table.Data[0].Name, "t[0]");
    }
    tableScreen.Table = {};
    table.UIConnect = &tableScreen;
    run();
    EXPECT_STREQ(grid.PV[9].Name, "t[9]");
}

TEST_F(ScreensTest, ValuesAreConvertedAndDifferencesLoseTheOffset) {
    record(11);
    const auto figures = [this] {
        const auto& line = lines.Data[0];
        return std::vector{line.Minimum, line.Maximum, line.Mean, line.Range,
                           line.StandardDeviation};
    };
    const auto near = [](const std::vector<double>& values) {
        return testing::Pointwise(testing::DoubleNear(1e-4), values);
    };
    EXPECT_THAT(figures(), near({1, 11, 6, 10, 3.16228}));
    EXPECT_STREQ(lines.Data[0].Unit, "°C");
    EXPECT_STREQ(lines.Data[0].Description, "Zone");

    strcpy(statisticsScreen.Language, "de|imperial");
    strcpy(tableScreen.Language, "de|imperial");
    tableScreen.AutoRefresh = false;
    press(tableScreen.Refresh);
    run();
    EXPECT_THAT(figures(), near({33.8, 51.8, 42.8, 18, 5.6921}));
    EXPECT_DOUBLE_EQ(grid.PV[0].Value[9], 50);
    EXPECT_STREQ(grid.PV[0].Unit, "°F");
    EXPECT_STREQ(grid.PV[1].Unit, "°C") << "a PV without a display unit stays as registered";

    strcpy(statisticsScreen.Language, "de|Furlongs");
    run();
    EXPECT_STREQ(lines.Data[0].Unit, "°F");
}

TEST_F(ScreensTest, WithoutAutoRefreshTheTableStandsStill) {
    tableScreen.AutoRefresh = false;
    record(5);
    EXPECT_STREQ(grid.TimeStamp[0], "");
    press(tableScreen.Refresh);
    run();
    EXPECT_EQ(grid.PV[0].Value[4], 5);
}

TEST_F(ScreensTest, AMissingScreenOrRecorderDoesNoHarm) {
    record(3);
    table.UIConnect = nullptr;
    run();
    EXPECT_EQ(table.StatusID, vnDATA_ERR_MISSING_UICONNECT);
    table.UIConnect = &tableScreen;
    disable();
    EXPECT_EQ(table.StatusID, 0);
    EXPECT_STREQ(grid.PV[0].Name, "");
    EXPECT_STREQ(lines.Data[0].Name, "t[0]");

    statistics.Enable = false;
    run(2);
    EXPECT_STREQ(lines.Data[0].Name, "");
}

// Minimum, maximum, mean, range and deviation of the population.
std::vector<double> figuresOf(const std::vector<double>& values) {
    if (values.empty()) {
        return std::vector<double>(5, 0);
    }
    const auto [minimum, maximum] = std::minmax_element(values.begin(), values.end());
    double sum = 0;
    for (const double value : values) {
        sum += value;
    }
    const double mean = sum / static_cast<double>(values.size());
    double squares = 0;
    for (const double value : values) {
        squares += (value - mean) * (value - mean);
    }
    return {*minimum, *maximum, mean, *maximum - *minimum,
            std::sqrt(squares / static_cast<double>(values.size()))};
}

// A row taken on a change adds the values that changed since the row before, and the first row
// adds all; so with one column that changes at a time, each column's figures are those of its
// cells. The value that the first call of a change recording reads, and takes no row for, is in
// none of them.
TEST_F(RigTest, TheStatisticsAreThoseOfTheRowsRecordedInEveryModeWithAChangeOfValue) {
    LREAL level = 0;
    DINT steady = 42;
    controller.declare("level", &level, IecTypeEnum::Lreal);
    controller.declare("steady", &steady, IecTypeEnum::Dint);
    add("level");
    add("steady");
    config.AutoSave = false;
    statistics.Enable = true;
    enable();
    recorder.SamplingTime = 40;
    process = [&] {
        // The trigger rises in cycles 2 and 6, time is up in 4 and 8, the level changes in 3, 5
        // and 7.
        recorder.Trigger = counter == 2 || counter == 6;
        constexpr LREAL kLevels[] = {1000, 1000, 1000, 5, 5, 7.5, 7.5, 6, 6};
        level = kLevels[std::min<size_t>(counter, std::size(kLevels) - 1)];
    };

    for (const auto mode : {vnDATA_RECORD_MODE_VALUE, vnDATA_RECORD_MODE_TIME_VALUE,
                            vnDATA_RECORD_MODE_TRIGGER_VALUE, vnDATA_RECORD_MODE_TIME_TRIG_VAL}) {
        recorder.RecordMode = mode;
        counter = -1;
        start();
        run(10);
        stop();

        std::vector<double> cells[2];
        for (const auto& row : rowsOf("Log.csv")) {
            for (size_t column = 0; column < 2; ++column) {
                std::string text = row[column + 1];
                std::replace(text.begin(), text.end(), ',', '.');
                cells[column].push_back(std::stod(text));
            }
        }
        const bool isTriggered =
            mode == vnDATA_RECORD_MODE_TRIGGER_VALUE || mode == vnDATA_RECORD_MODE_TIME_TRIG_VAL;
        EXPECT_EQ(std::count(cells[0].begin(), cells[0].end(), 1000), isTriggered ? 1 : 0)
            << "mode " << mode;
        for (size_t column = 0; column < 2; ++column) {
            const auto& line = statisticsScreen.Table.Data[column];
            EXPECT_THAT((std::vector{line.Minimum, line.Maximum, line.Mean, line.Range,
                                     line.StandardDeviation}),
                        testing::Pointwise(DoubleNear(1e-12), figuresOf(cells[column])))
                << "mode " << mode << ", " << line.Name;
        }
        std::filesystem::remove(files / "Log.csv");
    }
}

template <class Screen>
struct Fenced {
    bool isIntact() const {
        const auto isFence = [](char c) { return c == '\x5A'; };
        return std::ranges::all_of(before, isFence) && std::ranges::all_of(after, isFence);
    }

    char before[4096];
    Screen screen;
    char after[4096];
};

TEST_F(ScreensTest, NoSetupMakesThemWriteOutsideTheirScreens) {
    record(100);
    Fenced<VnDataTableUIConnectType> values;
    Fenced<VnDataStatisticsUIConnectType> figures;
    std::memset(&values, 0x5A, sizeof values);
    std::memset(&figures, 0x5A, sizeof figures);
    table.UIConnect = &values.screen;
    statistics.UIConnect = &figures.screen;

    for (const UINT size : {0, 1, 21, 65535}) {
        for (const USINT window : {0, 1, 255}) {
            table.Enable = statistics.Enable = false;
            run(2);
            table.UISetup = {size, window, size, window};
            statistics.UISetup = {size, window};
            table.Enable = statistics.Enable = true;
            run(2);
            for (unsigned inputs = 0; inputs < 256; inputs += 7) {
                for (unsigned bit = 0; bit < 8; ++bit) {
                    (&values.screen.Table.StepUp)[bit] = inputs >> bit & 1;
                    (&figures.screen.Table.StepLeft)[bit % 4] = inputs >> bit & 1;
                }
                run();
            }
            EXPECT_TRUE(table.Active && values.isIntact() && figures.isIntact())
                << size << ", " << int{window};
            EXPECT_EQ(values.screen.Language[0], '\x5A');
        }
    }
    table.Enable = statistics.Enable = false;
    run(2);
}

// Saving takes the rows out of the buffer, but the screens keep those of the recording, as many as
// the buffer holds, also when a full set of files has ended it.
class SavedRowsTest : public ScreensTest, public testing::WithParamInterface<uint16_t> {};

INSTANTIATE_TEST_SUITE_P(Files, SavedRowsTest, testing::Values(10, 1), [](const auto& info) {
    return info.param == 1 ? "UntilTheSetIsFull" : "AsItGoes";
});

TEST_P(SavedRowsTest, StayOnTheScreensUntilNewerTakeTheirPlace) {
    config.AutoSave = true;
    config.SaveInterval = 2000;  // as long as the buffer allows
    config.MaxNumberOfFiles = GetParam();
    config.MaxFileSize = 100;
    config.BufferSize = 400;  // 1312 rows: saves of 26 values need room for some seconds
    record(2000);

    const std::vector<int> saved = countersIn(filesIn(files));
    ASSERT_FALSE(saved.empty());
    const int recorded = saved.back();
    EXPECT_EQ(saved, sequence(1, recorded));
    EXPECT_EQ(recorded < 2000, GetParam() == 1);
    const int held = std::min(recorded, 1312);
    EXPECT_EQ(grid.PV[0].Value[0], recorded - held + 1);
    EXPECT_EQ(grid.PV[0].Value[19], recorded - held + 20);
    EXPECT_NEAR(grid.RangeEndRows, 20 * 100.0 / held, 1e-4);
}

// After a power cut the screens show the rows that the buffer kept, until a recording begins.
TEST(Screens, ShowTheRowsThatAPowerCutLeftUntilTheNextStart) {
    const TemporaryDirectory before;
    const TemporaryDirectory after;
    const auto boot = [](const TemporaryDirectory& directory) {
        auto rig = std::make_unique<Rig>(steppedOptions(directory.path()));
        rig->config.PowerFailSafe = true;
        rig->config.AutoSave = false;
        rig->add("counter");
        rig->table.Enable = true;
        rig->enable();
        return rig;
    };
    {
        const std::unique_ptr<Rig> cut = boot(before);
        cut->start();
        cut->counter = 0;
        cut->run(30);
        copyDirectory(before.path(), after.path());
    }

    const std::unique_ptr<Rig> rig = boot(after);
    const VnDataTableType& grid = rig->tableScreen.Table;
    rig->run();
    EXPECT_EQ(grid.PV[0].Value[0], 1);
    EXPECT_EQ(grid.PV[0].Value[19], 20);
    EXPECT_NEAR(grid.RangeEndRows, 20 * 100.0 / 30, 1e-4);

    rig->start();
    rig->counter = 1000;
    rig->run(2);
    EXPECT_EQ(grid.PV[0].Value[0], 1001);
    EXPECT_EQ(grid.PV[0].Value[1], 1002);
    EXPECT_STREQ(grid.TimeStamp[2], "");
}

// The thread sanitizer tells if a screen reads the columns while the background changes them.
TEST(Screens, FollowTheColumnsThatTheBackgroundChangesBesideThem) {
    const TemporaryDirectory directory;
    REAL values[8] = {};
    std::array<std::string, 8> names;
    for (size_t i = 0; i < names.size(); ++i) {
        names[i] = "v[" + std::to_string(i) + "]";
    }
    Rig rig({.directory = directory.path(), .time = host::Time::Simulated});
    rig.controller.declare("v", values, host::PvType::array(IecTypeEnum::Real, 8));
    for (const std::string& name : names) {
        rig.add(name.c_str());
    }
    rig.table.Enable = rig.statistics.Enable = true;
    rig.enable();

    std::minstd_rand random(1);
    for (int cycle = 0; cycle < 3000; ++cycle) {
        if (random() % 3 == 0) {
            rig.registrations[random() % names.size()].Enable ^= 1;
        }
        rig.call();
    }

    for (auto& block : rig.registrations) {
        block.Enable = true;
    }
    const auto shown = [&] {
        std::set<std::string> inTable;
        std::set<std::string> inStatistics;
        for (size_t i = 0; i < names.size(); ++i) {
            inTable.insert(rig.tableScreen.Table.PV[i].Name);
            inStatistics.insert(rig.statisticsScreen.Table.Data[i].Name);
        }
        const std::set<std::string> all(names.begin(), names.end());
        return inTable == all && inStatistics == all;
    };
    EXPECT_TRUE(rig.runUntil(shown, 100));
}

}  // namespace
}  // namespace test
