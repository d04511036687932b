/*
 * Reads recorded rows back through the viewer as columns, single values, rows, limit states and
 * statistics. The fixture samples a row and pushes it into a small buffer, from which the viewer
 * reads with the help of the column collection. The buffer holds three rows, so a fourth pushes
 * out the oldest. Callers count a string as one column, while the buffer stores its pieces apart.
 */
#include "engine/DataViewer.h"
#include "engine/buffers/Fifo.h"
#include "tests/engine/EngineTest.h"

namespace test {
namespace {

using vorn::Status;
using vorn::VnData::DataRecorderLimits;
using vorn::VnData::Fifo;
using vorn::VnData::IDataViewer;
using vorn::VnData::Value;
using Limit = DataRecorderLimits::Status;

constexpr Status kMissing = vorn::Code::kInvalidValue;

// Columns: the time stamp, a STRING[20] in two pieces, a REAL.
class DataViewerTest : public ColumnsTest {
protected:
    DataViewerTest() {
        controller.declare("label", label, host::PvType::string(20));
        controller.declare("level", &level, IecTypeEnum::Real);
        items.registerVariable("label", "", "", 1);
        items.registerVariable("level", "m", "Level", 2);
        settings.timeStamp = "%Y-%m-%d %H:%M:%S.%L";
        buffer.resizeMaxEntries(4);
    }

    void record(REAL value) {
        level = value;
        const std::vector<Value> row = sample();
        buffer.pushRow(row);
    }

    char label[21] = "Tank_A_north_side";
    REAL level = 0;
    // A row has four values: the time stamp, two pieces for the 21 bytes of the label, and the
    // level. The order of the members matters from here on, as each is built on the one before.
    std::vector<std::byte> memory = std::vector<std::byte>(36 + 12 * 4 * 3);  // three rows
    Fifo<Value> buffer{memory.data(), static_cast<uint32_t>(memory.size())};
    vorn::VnData::ShownEntries shown{buffer};
    vorn::VnData::DataViewer viewer{items.collection(), shown, items.mutex()};
};

TEST_F(DataViewerTest, ColumnsAreAddressedWithAStringAsOne) {
    for (const REAL value : {1, 2, 3, 4}) {
        record(value);
    }
    EXPECT_EQ(items.collection().count(true), 3U);
    EXPECT_EQ(items.collection().combinedToFull(2), 3U);

    double values[3] = {};
    // Four rows were recorded and the first is gone. The levels 2, 3 and 4 remain and are doubled
    // by the scale of the registration.
    EXPECT_EQ(viewer.column(2, 0, values, 3), 0);
    EXPECT_EQ(std::vector(values, values + 3), (std::vector<double>{4, 6, 8}));  // scaled
    EXPECT_EQ(viewer.column(3, 0, values, 1), kMissing);
    EXPECT_EQ(viewer.column(2, 2, values, 2), kMissing);  // the last row is the third
    // The call failed for want of a fourth row but had already written the one it found, so the
    // output may change even on an error.
    EXPECT_EQ(values[0], 8);

    double latest = 0;
    EXPECT_EQ(viewer.value("level", latest), 0);
    EXPECT_EQ(latest, 8);
    // The name has to match in full, a beginning is not enough.
    EXPECT_EQ(viewer.value("lev", latest), kMissing);

    IDataViewer::TextCell texts[2];
    std::memset(texts, 'x', sizeof texts);
    EXPECT_EQ(viewer.column(1, 1, texts, 2), 0);
    EXPECT_STREQ(texts[0], "Tank_A_nort");        // the first piece only
    EXPECT_EQ(viewer.column(0, 0, texts, 0), 0);  // a count of 0 reads one row
    EXPECT_STREQ(texts[0], "2024-03-07 05:04:03.000");
    EXPECT_STREQ(texts[1], "Tank_A_nort");
}

TEST_F(DataViewerTest, RowsAndTheirCount) {
    EXPECT_EQ(viewer.rowCount(true), 0U);
    std::vector<Value> out(1);
    EXPECT_FALSE(viewer.row(0, out));
    EXPECT_EQ(out.size(), 1U);

    record(1);
    record(2);
    EXPECT_EQ(viewer.rowCount(true), 2U);  // no total yet: the rows held
    viewer.setTotalSamples(7);
    EXPECT_EQ(viewer.rowCount(true), 7U);
    EXPECT_EQ(viewer.rowCount(false), 2U);

    // The four values are appended to the one already in the vector, which makes five and puts the
    // level at index 4.
    EXPECT_TRUE(viewer.row(1, out));
    ASSERT_EQ(out.size(), 5U);
    EXPECT_EQ(out[4], Value::of(REAL{2}));
    // A single value does not make a row. The read fails and leaves the vector as it was.
    buffer.push(Value{});  // a row begun
    EXPECT_FALSE(viewer.row(2, out));
    EXPECT_EQ(out.size(), 5U);
}

TEST_F(DataViewerTest, LimitStatesAndStatisticsByName) {
    // The limits apply to the unscaled value: a level of 2 is within 2.5, although it is reported
    // as 4. Position 3 counts the pieces of the label apart.
    items.collection().data()[3]->setLimits(0, 2.5);
    for (const REAL value : {1, 2, 3}) {
        record(value);
    }
    Limit states[3];
    EXPECT_EQ(viewer.column(2, 0, states, 3), 0);
    EXPECT_EQ(std::vector(states, states + 3),
              (std::vector<Limit>{Limit::Within, Limit::Within, Limit::UpperViolated}));
    // The first state is spoiled beforehand, so that its return to Within proves that a count of 0
    // reads one row.
    states[0] = Limit::Invalid;
    EXPECT_EQ(viewer.column(2, 0, states, 0), 0);
    EXPECT_EQ(states[0], Limit::Within);
    EXPECT_EQ(states[1], Limit::Within);

    Status status = 0;
    const auto& statistics = viewer.statistics("level", status);
    EXPECT_EQ(status, 0);
    // Unlike the limits, the statistics use the scaled values 2, 4 and 6.
    EXPECT_EQ(statistics.mean(), 4);
    EXPECT_EQ(statistics.maximum(), 6);
    // An unknown name still yields an object that can be read, with zeros. The error is reported
    // through the status alone.
    const auto& none = viewer.statistics("nowhere", status);
    EXPECT_EQ(status, kMissing);
    EXPECT_EQ(none.maximum(), 0);
    EXPECT_EQ(none.stdDev(), 0);
}

}  // namespace
}  // namespace test
