/*
 * Checks how rows saved as CSV are spread over numbered files: when a new file begins, which ones
 * a ring deletes, what is taken up again after a restart and what happens when calls fail or names
 * are taken. A test fills `settings`, calls build() for a file side, sends rows through save() and
 * then compares the names and contents on the device with what it expects. Settings come before
 * build(), restart() is followed by another build(), and clearDevice() parts the passes of a loop,
 * because files left from one pass would change the numbering in the next.
 */
#include "tests/storage/StorageTest.h"

namespace test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class CsvFilesTest : public StorageTest {
protected:
    // About 600 bytes: with the headings, one save fills most of a file of 1 kB.
    static std::string saveNumber(int n) { return rows(n * 100, 18); }

    std::string content(const std::string& name) const { return readFile(files / name); }

    // A file of ours begins with the headings and has them once.
    void expectHeadingsOnce(const std::string& name) const {
        const std::string text = content(name);
        // With a start position of 0, rfind() can match only at the very beginning, so this is a
        // test for a prefix. The count after it catches headings written a second time further
        // down, as after a retry or a restart.
        EXPECT_EQ(text.rfind(headerBlock + descriptions, 0), 0U) << name;
        EXPECT_EQ(llvm::StringRef(text).count(headerBlock), 1U) << name;
    }

    // The data of the files, in the order given.
    std::string dataOf(const Names& names) const {
        std::string data;
        for (const std::string& name : names) {
            // Cuts off one set of headings by length alone. A second set would stay in the data
            // and spoil the comparison with the expected rows; a file shorter than its headings
            // makes substr() throw.
            data += content(name).substr((headerBlock + descriptions).size());
        }
        return data;
    }
};

// Five saves go into at most three files. The finite series keeps all five and then reports that
// it is full; the ring puts one save in each file and deletes the oldest, so that saves 2, 3 and 4
// remain in Log_2 to Log_4 and it is never full.
TEST_F(CsvFilesTest, FilesRotateBySizeAndStopOrCircleByCount) {
    const struct {
        bool ring;
        Names left;
        std::vector<int> saves;  // in the files left, in order
        bool full;
    } cases[] = {
        {false, {"Log.csv", "Log_1.csv", "Log_2.csv"}, {0, 1, 2, 3, 4}, true},
        {true, {"Log_2.csv", "Log_3.csv", "Log_4.csv"}, {2, 3, 4}, false},
    };
    for (const auto& it : cases) {
        SCOPED_TRACE(it.ring);
        clearDevice();
        settings.files = 3;
        settings.ring = it.ring;
        build();
        for (int n = 0; n < 5; ++n) {
            ASSERT_EQ(save(saveNumber(n)), 0);
        }
        EXPECT_EQ(filesOnDisk(), it.left);
        std::string expected;
        for (const int n : it.saves) {
            expected += saveNumber(n);
        }
        EXPECT_EQ(dataOf(it.left), expected);
        for (const std::string& name : it.left) {
            expectHeadingsOnce(name);
        }
        EXPECT_EQ(side().saveWriter().isFull(), it.full);
        // The number counts the files begun, not those left: the ring stands at 5 although Log.csv
        // and Log_1.csv are gone, the finite series at 3.
        EXPECT_EQ(side().saveWriter().getFileNumber(), it.ring ? 5U : 3U);
    }
}

TEST_F(CsvFilesTest, AfterARestartTheRingGoesOnWithItsOwnFilesAndLeavesOthersAlone) {
    settings.files = 3;
    settings.ring = true;
    build();
    ASSERT_EQ(save(saveNumber(0)), 0);
    ASSERT_EQ(save(saveNumber(1)), 0);

    // Names of the pattern's numbered kind, and one of the pattern's own that is no CSV file.
    const Names strangers = {"Ladder_1.csv", "Log_1a.csv", "LogBook.csv",
                             "Log_3.txt",    "xLog_5.csv", "Log_3.csv"};
    for (const std::string& name : strangers) {
        // Log_3.csv has a name that the ring would use itself, but its content does not begin with
        // the headings. The ring has to tell by the content that the file is not its own, keep it,
        // and step over its number.
        writeFile(files / name, name == "Log_3.csv" ? std::string(32, '\x9C') : "sep=,\r\n" + name);
    }
    restart();
    build();
    for (int n = 2; n < 6; ++n) {
        ASSERT_EQ(save(saveNumber(n)), 0);
    }

    // Saves 3, 4 and 5 end up in Log_4 to Log_6, past the foreign Log_3.csv. That Log.csv and
    // Log_1.csv are gone shows that the ring counted its files from before the restart; otherwise
    // they would have stayed beside three new ones.
    Names own = {"Log_4.csv", "Log_5.csv", "Log_6.csv"};
    Names expected = own;
    expected.insert(expected.end(), strangers.begin(), strangers.end());
    // The names are compared position by position, so the joined list has to be in the sorted
    // order in which filesOnDisk() gives them.
    std::ranges::sort(expected);
    EXPECT_EQ(filesOnDisk(), expected);
    EXPECT_EQ(dataOf(own), saveNumber(3) + saveNumber(4) + saveNumber(5));
    for (const std::string& name : strangers) {
        EXPECT_EQ(content(name),
                  name == "Log_3.csv" ? std::string(32, '\x9C') : "sep=,\r\n" + name);
    }
}

TEST_F(CsvFilesTest, AFiniteSeriesGoesOnInItsLatestFileAfterARestart) {
    settings.files = 5;
    build();
    ASSERT_EQ(save(saveNumber(0)), 0);
    ASSERT_EQ(save(saveNumber(1)), 0);
    // Two rows still fit in Log_1.csv behind save 1. After the restart rows 4 and 5 follow them
    // there, so the end of the file reads like rows(2, 4) in one piece, and the file number is
    // found again as 2 from what lies on the device.
    ASSERT_EQ(save(rows(2, 2)), 0);
    restart();
    build();
    ASSERT_EQ(save(rows(4, 2)), 0);

    EXPECT_EQ(filesOnDisk(), (Names{"Log.csv", "Log_1.csv"}));
    EXPECT_EQ(dataOf({"Log.csv", "Log_1.csv"}), saveNumber(0) + saveNumber(1) + rows(2, 4));
    expectHeadingsOnce("Log_1.csv");
    EXPECT_EQ(side().saveWriter().getFileNumber(), 2U);
}

// The latest file may be another series', as one of documents leaves none of its own: rows go on
// only under headings that are theirs, whatever of them differs.
TEST_F(CsvFilesTest, AfterARestartAFiniteSeriesGoesOnOnlyInAFileWithItsOwnHeadings) {
    // Each pass alters one of the two headings of the fixture, so both are kept here and put back
    // at the start of a pass. Otherwise the second pass would begin with the reordered columns of
    // the first.
    const std::string header = headerBlock;
    const std::string columns = descriptions;
    for (const bool reorders : {true, false}) {
        SCOPED_TRACE(reorders ? "columns reordered" : "another header");
        headerBlock = header;
        descriptions = columns;
        clearDevice();
        settings.files = 5;
        build();
        ASSERT_EQ(save(rows(0, 2)), 0);
        // The whole file is kept for comparison, since the earlier series must stay as it was to
        // the byte: nothing appended, no headings changed.
        const std::string earlier = content("Log.csv");

        restart();
        if (reorders) {
            descriptions = "Timestamp;Torque;Speed;\r\n";
        } else {
            headerBlock = "sep=;\r\nPress 5\r\nDay shift\r\n\r\n";
        }
        build();
        ASSERT_EQ(save(rows(2, 2)), 0);

        EXPECT_EQ(filesOnDisk(), (Names{"Log.csv", "Log_1.csv"}));
        EXPECT_EQ(content("Log.csv"), earlier);
        expectHeadingsOnce("Log_1.csv");
        EXPECT_EQ(dataOf({"Log_1.csv"}), rows(2, 2));
    }
}

TEST_F(CsvFilesTest, FailedCreationsCostTheRingNoFileAndEachNewFileAtMostOne) {
    settings.files = 2;
    settings.ring = true;
    build();
    ASSERT_EQ(save(saveNumber(0)), 0);
    ASSERT_EQ(save(saveNumber(1)), 0);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Armed anew in each pass. A ring that deleted its oldest file before the new one exists
        // would lose Log.csv here. The save after the loop must get Log_2.csv, so the three failed
        // attempts use up no number either.
        faults().failCallsNamed("FileCreate");
        EXPECT_LT(save(saveNumber(2)), 0);
        EXPECT_EQ(filesOnDisk(), (Names{"Log.csv", "Log_1.csv"}));
    }
    ASSERT_EQ(save(saveNumber(2)), 0);
    EXPECT_EQ(filesOnDisk(), (Names{"Log_1.csv", "Log_2.csv"}));
    EXPECT_EQ(dataOf(filesOnDisk()), saveNumber(1) + saveNumber(2));
}

// Whichever call fails, the save says so, and its repetition leaves every row in a file that has
// its headings once and counts once.
TEST_F(CsvFilesTest, AFailedWriteIsAnsweredAndItsRepetitionGivesTheHeadingsOnce) {
    settings.fileSize = 10;
    // Lets call 1 fail, then call 2 and so on, each on an empty device, until a run ends without
    // the fault having struck; by then each call of the two saves has had its turn. The fault is
    // armed after build(), so it is the saving that is disturbed.
    for (uint64_t n = 1;; ++n) {
        SCOPED_TRACE(n);
        clearDevice();
        build();
        const uint64_t struckBefore = faults().struck();
        faults().failCall(n);
        Status first = 0;
        for (const int part : {0, 1}) {
            Status status = save(rows(part * 10, 5));
            // Taken before the retries, so that `first` holds the answer to the first attempt at
            // the first part.
            first = part == 0 ? status : first;
            for (int retry = 0; status != 0 && retry < 3; ++retry) {
                status = save(rows(part * 10, 5));
            }
            ASSERT_EQ(status, 0);
        }
        faults().clear();
        const bool struck = faults().struck() > struckBefore;

        const Names names = filesOnDisk();
        for (const std::string& name : names) {
            expectHeadingsOnce(name);
        }
        EXPECT_EQ(side().saveWriter().getFileNumber(), names.size());
        // A save that failed late, as in its close, is repeated.
        std::string data = dataOf(names);
        for (const std::string& part : {rows(0, 5), rows(10, 5)}) {
            // A save that failed after its rows were written leaves them twice: rows 0 to 4, again
            // 0 to 4, then 10 to 14. One copy is taken out for each part; a third copy, or rows
            // out of order, would still fail the comparison.
            if (const size_t twice = data.find(part + part); twice != std::string::npos) {
                data.erase(twice, part.size());
            }
        }
        EXPECT_EQ(data, rows(0, 5) + rows(10, 5));
        if (!struck) {
            EXPECT_EQ(first, 0);
            EXPECT_THAT(names, ElementsAre("Log.csv"));
            break;
        }
    }
}

TEST_F(CsvFilesTest, ANameThatIsTakenIsNeverOverwritten) {
    const struct {
        const char* pattern;
        Names taken;
        const char* ours;
    } cases[] = {
        {"Log.csv", {"Log.csv", "Log_1.csv"}, "Log_2.csv"},
        // The number goes on from what the time name has in the place of one.
        {"Datalog_%Y_%m_%d.csv", {"Datalog_2024_03_07.csv"}, "Datalog_2024_03_07_7.csv"},
        {"abc", {"abc", "_1abc"}, "_2abc"},
    };
    for (const auto& it : cases) {
        SCOPED_TRACE(it.pattern);
        clearDevice();
        for (const std::string& name : it.taken) {
            writeFile(files / name, "theirs");
        }
        settings.setPattern(it.pattern);
        build();
        ASSERT_EQ(save(rows(0, 2)), 0);
        for (const std::string& name : it.taken) {
            EXPECT_EQ(content(name), "theirs");
        }
        expectHeadingsOnce(it.ours);
        EXPECT_EQ(filesOnDisk().size(), it.taken.size() + 1);
    }
}

TEST_F(CsvFilesTest, APatternThatLeadsOutOfTheDeviceWritesNothing) {
    // The third pattern enters a folder and then climbs two levels, so it ends one level above the
    // device although it does not begin with dots.
    for (const char* pattern : {"../Escape.csv", "/tmp/Escape.csv", "sub/../../Escape.csv"}) {
        SCOPED_TRACE(pattern);
        settings.setPattern(pattern);
        for (const int32_t type : {vnDATA_FILE_TYPE_CSV, vnDATA_FILE_TYPE_PDF}) {
            settings.fileType = type;
            build();
            EXPECT_LT(save(rows(0, 2), true), 0);
        }
    }
    // Searches the whole test directory, not just the device folder, and for the bare word, so
    // that a numbered file or a PDF is found too. The absolute path lies elsewhere and is looked
    // up by itself below.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory.path())) {
        EXPECT_EQ(entry.path().filename().string().find("Escape"), std::string::npos)
            << entry.path();
    }
    EXPECT_FALSE(std::filesystem::exists("/tmp/Escape.csv"));
    EXPECT_THAT(filesOnDisk(), IsEmpty());
}

}  // namespace
}  // namespace test
