/*
 * Follows process variables from their registration to the printed line. A test declares its own
 * variables to the controller by address and type, registers them by name, and then samples and
 * prints rows, so a change to a variable shows in the next sample. Structures and arrays are
 * spread over a column for each leaf and a long string over several columns, which printing joins
 * into one cell again. Positions are therefore counted in two ways, with the pieces of a string
 * apart or as one. The time stamp is position 0 in both.
 */
#include <bit>
#include <cstddef>
#include <numeric>

#include "host/services/Display.h"
#include "host/services/Services.h"
#include "tests/engine/EngineTest.h"

namespace test {
namespace {

using host::PvType;
using Type = IecTypeEnum;
using vorn::VnData::Value;

// The members take ten bytes, which alignment brings to twelve. The second axis of a Machine thus
// starts at 12, and the type described to the controller must give this same size.
struct Axis {
    REAL position;
    INT counts[3];
};

struct Machine {
    Axis axes[2];
    DINT mode;
    // The terminator is part of the array but not of the declared length, so 30 bytes go with a
    // string of 29.
    char label[30];
    BOOL on;
    // A BYTE gets no column, and the registration succeeds all the same: the headings pass from
    // machine.on straight to machine.speed.
    BYTE flags;
    LREAL speed;
};

class NestedColumnsTest : public ColumnsTest {
protected:
    NestedColumnsTest() {
        // Offsets and sizes are taken from the compiler, as padding between the members would make
        // sums of their sizes wrong.
        const PvType axis = PvType::structure(
            sizeof(Axis), {{"position", offsetof(Axis, position), Type::Real},
                           {"counts", offsetof(Axis, counts), PvType::array(Type::Int, 3)}});
        const PvType type = PvType::structure(
            sizeof(Machine), {{"axes", offsetof(Machine, axes), PvType::array(axis, 2)},
                              {"mode", offsetof(Machine, mode), PvType::enumeration()},
                              {"label", offsetof(Machine, label), PvType::string(29)},
                              {"on", offsetof(Machine, on), Type::Bool},
                              {"flags", offsetof(Machine, flags), Type::Byte},
                              {"speed", offsetof(Machine, speed), Type::Lreal}});
        controller.declare("machine", &machine, type);
        controller.declare("temps", temps, PvType::array(Type::Real, 3));
        // This name begins with temps without being a part of it, which a removal by name has to
        // tell apart.
        controller.declare("tempsMax", &tempsMax, Type::Real);
    }

    // Gives a name for each column, so one for each piece of a string, and the empty name of the
    // time stamp first. The collection is held in a variable to keep it alive throughout the loop.
    std::vector<std::string> names() {
        std::vector<std::string> names;
        const vorn::VnData::PvCollection all = columns();
        for (const auto& column : all.data()) {
            names.push_back(column->getName());
        }
        return names;
    }

    Machine machine{{{1.5F, {1, 2, 3}}, {-2.25F, {4, 5, 6}}},
                    2,
                    "HelloWorld_Recorder_2024",
                    true,
                    7,
                    1234.5678};
    REAL temps[3] = {20.5F, 21, 22.125F};
    REAL tempsMax = 99;
};

TEST_F(NestedColumnsTest, AStructureGivesAColumnForEachLeafAndOneCellForItsString) {
    ASSERT_EQ(items.registerVariable("machine", "", "", 1), 0);
    ASSERT_EQ(items.registerVariable("temps", "°C", "Temp", 1), 0);

    // Without a description a leaf is headed by its full name. With one, the index of an element
    // follows the description, and the unit comes last in brackets.
    EXPECT_EQ(descriptions(),
              "Timestamp;machine.axes[0].position;machine.axes[0].counts[0];"
              "machine.axes[0].counts[1];machine.axes[0].counts[2];machine.axes[1].position;"
              "machine.axes[1].counts[0];machine.axes[1].counts[1];machine.axes[1].counts[2];"
              "machine.mode;machine.label;machine.on;machine.speed;"
              "Temp [0] [°C];Temp [1] [°C];Temp [2] [°C];\r\n");

    const std::vector<Value> row = sample();
    // Numbers have a decimal comma and at most two decimals, without zeros at the end: 1234.5678
    // gives 1234,57 and 20.5 gives 20,5. A half is rounded up, 22.125 to 22,13.
    const std::string line =
        "2024-03-07 05:04:03;1,5;1;2;3;-2,25;4;5;6;2;HelloWorld_Recorder_2024;TRUE;1234,57;"
        "20,5;21;22,13;\r\n";
    EXPECT_EQ(dataLines({row, row}), line + line);
    std::string printed;
    items.collection().columns().printRow(row, items.format(), nullptr, printed);
    EXPECT_EQ(printed, line);  // as a save prints it

    // The label takes three columns, of which the later two continue the first.
    const vorn::VnData::PvCollection all = columns();
    // The 18 columns are the time stamp at 0, the axes at 1 to 8, the mode at 9, the label at 10
    // to 12, on at 13, the speed at 14 and the temperatures at 15 to 17. With the label as one
    // there are 16, and on moves to 11.
    EXPECT_EQ(all.count(false), 18U);
    EXPECT_EQ(all.count(true), 16U);
    EXPECT_EQ(all.combinedToFull(10), 10U);
    EXPECT_EQ(all.combinedToFull(11), 13U);
    EXPECT_TRUE(all.isCombined(11));
    EXPECT_TRUE(all.isCombined(12));
    EXPECT_FALSE(all.isCombined(13));
    // A position behind the last column is answered with false and is not an error.
    EXPECT_FALSE(all.isCombined(18));
    // A continuing piece has no position of its own when strings count as one, hence -1.
    EXPECT_EQ(all.fullToCombined(12), -1);
    EXPECT_EQ(all.fullToCombined(13), 11);
    EXPECT_EQ(all.registered()[13]->getDescription(), "Temp");
}

TEST_F(NestedColumnsTest, ALeafIsRecordedOnce) {
    ASSERT_EQ(items.registerVariable("machine", "", "", 1), 0);
    // A part of a registered structure is refused like the whole, since its leaves have their
    // columns already. An unknown name has a different error.
    EXPECT_EQ(items.registerVariable("machine.axes[1]", "", "", 1), vnDATA_ERR_PV_REGISTERED);
    EXPECT_EQ(items.registerVariable("machine", "", "", 1), vnDATA_ERR_PV_REGISTERED);
    EXPECT_EQ(items.registerVariable("nowhere", "", "", 1), vnDATA_ERR_REGISTERING_PV);
    EXPECT_EQ(items.registerVariable(" temps\t", "", "", 1), 0);  // the name is trimmed
    // These are the 14 columns of the machine, the time stamp and the three temperatures. The
    // refused calls have added nothing.
    EXPECT_EQ(columns().count(false), 18U);
}

TEST_F(NestedColumnsTest, ARemovalTakesWholeNameComponents) {
    ASSERT_EQ(items.registerVariable("machine", "", "", 1), 0);
    ASSERT_EQ(items.registerVariable("temps", "", "", 1), 0);
    ASSERT_EQ(items.registerVariable("tempsMax", "", "", 1), 0);

    // The cases build on each other. The machine has 14 columns, three of them for its label, and
    // loses four with its first axis, so ten are left when it is removed as a whole. The empty
    // name removes nothing, although the time stamp is called just that.
    const struct {
        const char* name;
        size_t removed;
    } cases[] = {
        {"machine.axe", 0}, {"", 0},         {"machine.axes[0]", 4},
        {"temps", 3},       {"machine", 10}, {"tempsMax", 1},
    };
    for (const auto& [name, removed] : cases) {
        const size_t before = names().size();
        // A name that matches nothing is no error, so the number removed has to be read from the
        // columns.
        EXPECT_EQ(items.unregisterVariable(name), 0);
        EXPECT_EQ(before - names().size(), removed) << name;

        const vorn::VnData::PvCollection left = columns();
        // After each removal the list of columns and the list of registered variables must still
        // agree through combinedToFull. An entry left over in one of them would shift the names
        // behind it.
        for (uint32_t unique = 0; unique < left.count(true); ++unique) {
            EXPECT_EQ(left.data()[left.combinedToFull(unique)]->getName(),
                      left.registered()[unique]->getName());
        }
    }
    EXPECT_EQ(names(), std::vector<std::string>{""});  // the time stamp stays
}

TEST_F(ColumnsTest, AStringTakesAColumnForEachStartedElevenBytes) {
    struct {
        char exact[11] = "0123456789";
        // Eleven letters fill the first piece, and a B stands where the terminator belongs. It
        // must not be printed.
        char twelve[12] = {'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'B'};
        char after[8] = "XXXXXXX";  // what a piece must not read
        // The text ends at its first zero byte, so the letters behind it, which reach into the
        // second piece, stay out of the cell.
        char twentyTwo[22] = "abc\0defghijklmnopqrst";
        char long_[81] = "";
        char pair[2][12] = {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'},
                            {'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X'}};
    } plc;
    controller.declare("exact", plc.exact, PvType::string(10));
    controller.declare("twelve", plc.twelve, PvType::string(11));
    controller.declare("twentyTwo", plc.twentyTwo, PvType::string(21));
    controller.declare("long", plc.long_, PvType::string(80));
    controller.declare("pair", plc.pair, PvType::array(PvType::string(11), 2));

    // The bytes include the terminator and are divided by eleven, rounded up: 11 give one column,
    // 12 and 22 give two, and 81 give eight, as seven cover just 77. The pair takes two for each
    // of its strings.
    const struct {
        const char* name;
        uint32_t columns;
    } cases[] = {{"exact", 1}, {"twelve", 2}, {"twentyTwo", 2}, {"long", 8}, {"pair", 4}};
    for (const auto& [name, count] : cases) {
        const uint32_t before = columns().count(false);
        ASSERT_EQ(items.registerVariable(name, "", "", 1), 0) << name;
        EXPECT_EQ(columns().count(false) - before, count) << name;
    }
    // Position 0 is the time stamp, 1 is exact, and 2 and 3 are the two pieces of twelve.
    const std::vector<Value> row = sample();
    EXPECT_EQ(row[3], Value{});  // the byte of the terminator, even when it is none, and after it
    // What lies behind the end of a text is no part of it; each element of an array is a cell.
    EXPECT_EQ(dataLines({row}),
              "2024-03-07 05:04:03;0123456789;AAAAAAAAAAA;abc;;ABCDEFGHIJK;MNOPQRSTUVW;\r\n");
    EXPECT_EQ(descriptions(), "Timestamp;exact;twelve;twentyTwo;long;pair[0];pair[1];\r\n");
}

// Columns of one type that follow each other are sampled together once there are enough of them,
// across registrations; fewer are sampled one by one. Each reads its own PV, in its place.
TEST_F(ColumnsTest, RunsOfColumnsOfOneTypeAndShortOnesReadEachPvInItsPlace) {
    REAL few[3] = {1, 2, 3};
    DINT many[9] = {10, 11, 12, 13, 14, 15, 16, 17, 18};
    REAL justEnough[8] = {20, 21, 22, 23, 24, 25, 26, 27};
    // One column of another type ends the run of REALs before it and stands alone between two
    // longer runs.
    INT single = 30;
    LREAL more[10] = {40, 41, 42, 43, 44, 45, 46, 47, 48, 49};
    REAL seven[7] = {50, 51, 52, 53, 54, 55, 56};
    REAL two[2] = {60, 61};  // makes nine REALs in a row with the seven before
    controller.declare("few", few, PvType::array(Type::Real, 3));
    controller.declare("many", many, PvType::array(Type::Dint, 9));
    controller.declare("justEnough", justEnough, PvType::array(Type::Real, 8));
    controller.declare("single", &single, Type::Int);
    controller.declare("more", more, PvType::array(Type::Lreal, 10));
    controller.declare("seven", seven, PvType::array(Type::Real, 7));
    controller.declare("two", two, PvType::array(Type::Real, 2));
    std::vector<Value> expected;
    // The expected values are collected in the order of registration, which is the order of the
    // columns. A failed assertion leaves just this lambda, so the test would go on.
    const auto add = [&](const char* name, const auto& elements) {
        ASSERT_EQ(items.registerVariable(name, "", "", 1), 0) << name;
        for (const auto& element : elements) {
            expected.push_back(Value::of(element));
        }
    };
    add("few", few);
    add("many", many);
    add("justEnough", justEnough);
    add("single", std::span(&single, 1));
    add("more", more);
    add("seven", seven);
    add("two", two);

    // The nine REALs of seven and two come last. With 40 values in total they start at 31.
    const size_t sevenAt = expected.size() - 9;
    // The first pass reads the values as declared. The second raises those of seven by a half, and
    // a new sample has to show the new values in their places while the others stay as they were.
    for (const REAL step : {0.0F, 0.5F}) {
        for (size_t i = 0; i < std::size(seven); ++i) {
            seven[i] += step;
            expected[sevenAt + i] = Value::of(seven[i]);
        }
        const std::vector<Value> row = sample();
        ASSERT_EQ(row.size(), expected.size() + 1);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), row.begin() + 1));
    }
    const vorn::VnData::PvCollection all = columns();
    // Position 34 is the third element of seven, after the time stamp and 31 values. It was
    // sampled as 52 and then as 52.5, which are its extremes.
    const vorn::VnData::IStatistics& figures = all.data()[1 + sevenAt + 2]->statistics();
    EXPECT_EQ(figures.minimum(), 52);
    EXPECT_EQ(figures.maximum(), 52.5);
}

// The change flag is judged against the sample before, whether a row or a single value was taken.
TEST_F(ColumnsTest, TheChangeFlagAndTheStatisticsFollowEachSample) {
    REAL levels[2] = {};
    REAL single = 0;
    controller.declare("levels", levels, PvType::array(Type::Real, 2));
    controller.declare("single", &single, Type::Real);
    ASSERT_EQ(items.registerVariable("levels", "", "", 1), 0);  // probes of one block
    ASSERT_EQ(items.registerVariable("single", "", "", 1), 0);
    vorn::VnData::PvCollection all = columns();
    // Adding to the bit pattern of a positive float moves it by as many representable values, the
    // finest distance at which a change can be tested.
    const auto ulps = [](REAL from, int32_t steps) {
        return std::bit_cast<REAL>(std::bit_cast<int32_t>(from) + steps);
    };

    // Four representable values away from 100 is no change yet. The next value lies five beyond
    // the sample before it and is one. The first sample, 0, is not reported as a change either.
    const struct {
        REAL value;
        bool onChangeOnly;
        bool changed;
    } steps[] = {
        {0, false, false},          {100, false, true},          {ulps(100, 4), false, false},
        {ulps(100, 9), true, true}, {ulps(100, 9), true, false}, {-3, false, true}};
    std::vector<double> counted;
    for (const auto& [value, onChangeOnly, changed] : steps) {
        levels[0] = levels[1] = single = value;
        std::vector<Value> row;
        bool isOutsideLimits = false;
        all.getCurrentNumericValues(row, isOutsideLimits, onChangeOnly);
        for (uint32_t position = 1; position <= 3; ++position) {
            EXPECT_EQ(all.data()[position]->hasChanged(), changed) << value << " " << position;
        }
        // With onChangeOnly an unchanged value stays out of the statistics. Five of the six steps
        // count, which makes the mean about 59.4, while counting the repeated value again would
        // give about 66.2.
        if (changed || !onChangeOnly) {
            counted.push_back(value);
        }
    }
    const vorn::VnData::IStatistics& statistics = all.data()[2]->statistics();
    EXPECT_EQ(statistics.minimum(), -3);
    EXPECT_EQ(statistics.maximum(), ulps(100, 9));
    EXPECT_DOUBLE_EQ(statistics.mean(),
                     std::accumulate(counted.begin(), counted.end(), 0.0) / counted.size());

    // A single reading of a column moves the flag along in the same way.
    vorn::VnData::IProcessVariable& column = *all.data()[3];
    // The last row held -3 as well, so this reading is no change. It becomes the value that the 7
    // below is judged against.
    EXPECT_EQ(column.getNumericValue(), Value::of(REAL{-3}));
    EXPECT_FALSE(column.hasChanged());
    single = 7;
    EXPECT_EQ(column.getNumericValue(), Value::of(REAL{7}));
    EXPECT_TRUE(column.hasChanged());
}

TEST_F(ColumnsTest, AnEmptySeparatorJoinsTheCells) {
    char text[30] = "HelloWorld_Recorder";
    DINT count = 5;
    controller.declare("text", text, PvType::string(29));
    controller.declare("count", &count, Type::Dint);
    ASSERT_EQ(items.registerVariable("text", nullptr, nullptr, 1), 0);
    ASSERT_EQ(items.registerVariable("count", "pcs", "Count", 0.5F), 0);
    settings.separator = "";
    settings.timeStamp = "%H";

    // The hour 05, the text and 5 times 0.5 follow each other directly. The line end is still
    // written, and the pieces of the text join without a gap.
    EXPECT_EQ(dataLines({sample()}), "05HelloWorld_Recorder2,5\r\n");
    // The null description becomes one blank and the null unit another, inside its brackets.
    EXPECT_EQ(descriptions(), "Timestamp  [ ]Count [pcs]\r\n");  // blank unit and description
}

TEST_F(ColumnsTest, WithUnitsConvertedCellsAndHeadingsAreInTheDisplayUnit) {
    REAL level = 1.5F;
    DINT count = 3;
    controller.declare("level", &level, Type::Real);
    controller.declare("count", &count, Type::Dint);
    host::Display& display = controller.services().display();
    // The first number is the factor from the registered unit: 1.5 m times 3.28084 is printed as
    // 4,92 ft, and times 100 as 150 cm.
    display.setUnit("level", vorn::MeasurementSystem::kImperial, {3.28084, 0, "ft", "feet"});
    display.setUnit("level", vorn::MeasurementSystem::kMetric, {100, 0, "cm", "centimetre"});
    ASSERT_EQ(items.registerVariable("level", "m", "Level", 1), 0);
    ASSERT_EQ(items.registerVariable("count", "pcs", "Count", 1), 0);
    items.setDisplayService(&display);

    // As a save prints them, and as the collection does.
    vorn::VnData::UnitConverter converter;
    converter.displayService.assign(&display);
    const auto printed = [&] {
        // The order matters: the converter takes its units from the items after these have been
        // reconfigured, so it works with the settings just changed by the test.
        items.reconfigure();
        converter.use(items.units());
        vorn::VnData::PvCollection all = columns();
        all.setUnitConverter(&converter);
        const std::vector<Value> row = sample();
        std::string headings;
        std::string line;
        std::string saved;
        all.createDescriptionsHeader(headings);
        all.formatValues({row}, line);
        // The collection uses the converter it was given, whereas printRow takes one as an
        // argument. Both ways must lead to the same line.
        items.collection().columns().printRow(row, items.format(), &converter, saved);
        EXPECT_EQ(saved, line);
        return headings + line;
    };

    settings.unitDefinitionType = vnDATA_UNIT_DEF_TYPE_MEASSYS;
    settings.measurementSystem = "imperial";
    EXPECT_EQ(printed(),  // the count has no unit there
              "Timestamp;Level [ft];Count;\r\n2024-03-07 05:04:03;4,92;3;\r\n");
    // The full display puts the long name of the unit, centimetre, into the heading instead of cm.
    settings.unitDisplayType = vnDATA_UNIT_DISPLAY_FULL;
    settings.measurementSystem = "metric";
    EXPECT_EQ(printed(), "Timestamp;Level [centimetre];Count;\r\n2024-03-07 05:04:03;150;3;\r\n");
    // The registered units return here, m and pcs, and the level is printed unconverted, although
    // the metric system and the full display are still set.
    settings.unitDefinitionType = vnDATA_UNIT_DEF_TYPE_REGISTR;
    EXPECT_EQ(printed(), "Timestamp;Level [m];Count [pcs];\r\n2024-03-07 05:04:03;1,5;3;\r\n");
}

}  // namespace
}  // namespace test
