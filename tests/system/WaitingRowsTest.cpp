// Rows that wait across a restart, in the power-fail-safe buffer or in intermediate files, reach a
// readable file under their own headings, whatever changed in between; or the recorder says where
// they wait. A power cut is a copy of the controller's directory, taken at a chosen moment, on
// which the next life goes on.

#include <fstream>

#include "tests/system/Sweep.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// places_ is the chain of directories, and its last entry is what the next life starts from.
// live() builds a rig on that entry; cut() copies it and appends the copy, while the running rig
// stays on the directory it was given. So whatever a rig does after a cut, such as finishing its
// stop(), is not seen by the next life, and a test must cut before it calls live() again if it
// wants a power cut rather than an orderly end.
class WaitingRowsTest : public testing::Test {
protected:
    struct Setup {
        VnDataFileTypeEnum type = vnDATA_FILE_TYPE_CSV;
        std::vector<const char*> pvs = {"counter", "mirror"};  // of these and "extra"
        bool powerFailSafe = true;
        uint32_t maxFileSize = 1000;
    };

    // A life on what the last cut left. The life before it ends.
    MirroredRig& live(const Setup& setup) {
        // Without this the assignment below would build the new rig while the old one still
        // exists, and two rigs could work on one directory.
        life_.reset();
        life_ = std::make_unique<MirroredRig>(steppedOptions(places_.back()->path()));
        MirroredRig& rig = *life_;
        // The constructor of MirroredRig has already added counter and mirror; clearing them
        // leaves setup.pvs to decide the columns and their order.
        rig.registrations.clear();
        rig.controller.declare("extra", &extra_, IecTypeEnum::Dint);
        for (const char* name : setup.pvs) {
            rig.add(name);
        }
        rig.config.Format.FileType = setup.type;
        rig.config.SaveInterval = 2000;
        rig.config.PowerFailSafe = setup.powerFailSafe;
        rig.config.MaxFileSize = setup.maxFileSize;
        rig.enable();
        return rig;
    }

    // Records `rows` rows, counted from `first`.
    static void record(Rig& rig, int first, int rows) {
        rig.start();
        // The counter moves on before a row is taken, so it starts one below: with first = 1001
        // and rows = 3 the rows hold 1001, 1002 and 1003.
        rig.counter = first - 1;
        rig.run(rows);
    }

    // What a power cut would leave now.
    void cut() {
        // The new place is appended first, so the source of the copy is the entry before the last.
        places_.push_back(std::make_unique<TemporaryDirectory>());
        copyDirectory(places_[places_.size() - 2]->path(), places_.back()->path());
    }

    // Cuts once the call of that name has come so often, before it acts, and only once.
    void cutAt(Rig& rig, const std::string& call, int count, const std::string& after = "") {
        // The callback outlives this call, so it holds copies of the strings and its own count.
        // With an `after`, counting begins only once that call has been seen. seen keeps rising
        // and equals count a single time, hence one cut. For "FileDelete" and 2, the copy shows
        // the first deletion done and the second not.
        rig.faults().beforeCall(
            [=, this, seen = 0, armed = after.empty()](const char* name) mutable {
                armed = armed || name == after;
                if (armed && name == call && ++seen == count) {
                    cut();
                }
            });
    }

    // The text of the documents on the device, by name, with one blank between two words.
    static std::vector<std::string> documents(const fs::path& files) {
        // Tests index the result as texts[0] and texts[1], so they depend on the order in which
        // filesIn returns the names.
        std::vector<std::string> texts;
        for (const std::string& name : filesIn(files)) {
            if (name.ends_with(".pdf")) {
                const std::string path = (files / name).string();
                texts.push_back(runCommand("pdftotext -layout " + path + " - | tr -s ' '").output);
            }
        }
        return texts;
    }

    // Places an intermediate file of `text` on the device of the last cut, as an earlier
    // recorder would have written it, encrypted by an independent writer.
    void placeIntermediateFile(Rig& rig, const std::string& name, std::string text) {
        const std::string key = rig.controller.system().settings().get(LibrarySetting::KeyPhrase);
        std::string hexKey;
        // AES-128 takes a key of 16 bytes, which openssl wants as 32 hex digits. The loop variable
        // is unsigned because a negative char would give a negative index into kDigits.
        for (const unsigned char byte : key.substr(0, 16)) {
            constexpr char kDigits[] = "0123456789abcdef";
            hexKey += {kDigits[byte >> 4], kDigits[byte & 15]};
        }
        // -nopad accepts only whole blocks of 16 bytes, so the text is filled up with zero bytes:
        // 17 bytes become 32, and 16 stay 16.
        text.resize((text.size() + 15) / 16 * 16, '\0');
        const fs::path plain = places_.back()->path() / "plain";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before openssl reads it.
        std::ofstream(plain, std::ios::binary) << text;
        const fs::path file = places_.back()->path() / "files" / name;
        const CommandResult result =
            runCommand("openssl enc -aes-128-cbc -nopad -K " + hexKey + " -iv " +
                       std::string(32, '0') + " -in " + plain.string() + " -out " + file.string());
        ASSERT_EQ(result.exitCode, 0) << result.output;
        fs::remove(plain);
    }

    // An initializer list can only be copied from, which unique_ptr forbids; hence the lambda,
    // which makes the first, empty place.
    std::vector<std::unique_ptr<TemporaryDirectory>> places_ = [] {
        std::vector<std::unique_ptr<TemporaryDirectory>> places;
        places.push_back(std::make_unique<TemporaryDirectory>());
        return places;
    }();
    // Declared after places_ and therefore destroyed before it, so the rig ends while its
    // directory still exists.
    std::unique_ptr<MirroredRig> life_;
    DINT extra_ = 5;
};

// At the cut the document of rows 1 to 610 is written and the intermediate file of rows 1 to 200
// is deleted. The files still there make the next life print 201 to 610 a second time, before its
// own rows.
TEST_F(WaitingRowsTest, ACutAmongTheDeletionsAfterADocumentRepeatsOnlyItsTail) {
    MirroredRig& first = live({.type = vnDATA_FILE_TYPE_PDF});
    record(first, 1, 610);
    // Armed after the recording, so only deletions from stop() onwards count.
    cutAt(first, "FileDelete", 2);
    first.stop();
    // Without this check a cut that never came would go unnoticed, as live() would simply continue
    // on the first directory.
    ASSERT_EQ(places_.size(), 2U);

    MirroredRig& second = live({.type = vnDATA_FILE_TYPE_PDF});
    record(second, 1001, 3);
    second.stop();
    EXPECT_EQ(second.recorder.StatusID, 0);
    std::vector<int> expected = sequence(1, 610);
    for (const int counter : sequence(201, 610)) {
        expected.push_back(counter);
    }
    for (const int counter : sequence(1001, 1003)) {
        expected.push_back(counter);
    }
    EXPECT_EQ(countersOnDevice(second.files, vnDATA_FILE_TYPE_PDF), expected);
    EXPECT_THAT(intermediateFiles(second.files), IsEmpty());
}

TEST_F(WaitingRowsTest, AFileCutBeforeItsHeadingsIsSweptAtTheNextStart) {
    MirroredRig& first = live({.powerFailSafe = false, .maxFileSize = 1});
    record(first, 1, 200);
    // The first write after the next creation of a file is the moment when that file exists and
    // holds nothing. The run that follows must be long enough to bring a new file.
    cutAt(first, "FileWrite", 1, "FileCreate");
    first.run(250);
    ASSERT_EQ(places_.size(), 2U);
    // Proves that the copy really holds an empty file; otherwise the loop at the end would pass
    // without having tested the sweep.
    ASSERT_TRUE(std::ranges::any_of(filesIn(places_.back()->path() / "files"), [&](auto& name) {
        return fs::file_size(places_.back()->path() / "files" / name) == 0;
    }));

    MirroredRig& second = live({.powerFailSafe = false, .maxFileSize = 1});
    record(second, 1001, 3);
    second.stop();
    for (const std::string& name : filesIn(second.files)) {
        EXPECT_GT(fs::file_size(second.files / name), 0U) << name;
    }
}

TEST_F(WaitingRowsTest, AStartThatFindsRowsWaitingSavesThemAtOnce) {
    MirroredRig& first = live({});
    record(first, 1, 150);
    cut();

    MirroredRig& second = live({});
    record(second, 1001, 3);
    // There is no stop() before this check: rows 1 to 150 must already be in a file while the
    // three new rows are not.
    EXPECT_EQ(countersOnDevice(second.files, vnDATA_FILE_TYPE_CSV), sequence(1, 150));
}

TEST_F(WaitingRowsTest, IntermediateFilesAreTakenOverWithoutAPowerFailSafeBufferToo) {
    MirroredRig& first = live({.type = vnDATA_FILE_TYPE_PDF, .powerFailSafe = false});
    record(first, 1, 450);
    cut();

    // Without the buffer's header nothing tells which columns the files were written with.
    MirroredRig& second = live({.type = vnDATA_FILE_TYPE_PDF, .powerFailSafe = false});
    record(second, 1001, 3);
    second.stop();
    EXPECT_EQ(second.recorder.StatusID, 0);
    EXPECT_THAT(intermediateFiles(second.files), IsEmpty());
    // Only the two full files of 200 rows survive the cut. Rows 401 to 450 were in memory, and
    // without the power-fail-safe buffer they are gone.
    std::vector<int> expected = sequence(1, 400);
    expected.insert(expected.end(), {1001, 1002, 1003});
    EXPECT_EQ(countersOnDevice(second.files, vnDATA_FILE_TYPE_PDF), expected);
    const std::vector<std::string> texts = documents(second.files);
    ASSERT_EQ(texts.size(), 2U);
    EXPECT_THAT(texts[0], AllOf(HasSubstr("Timestamp"), HasSubstr("Earlier PV 1"),
                                HasSubstr("Earlier PV 2"), Not(HasSubstr("counter"))));
    EXPECT_THAT(texts[1], AllOf(HasSubstr("counter"), HasSubstr("mirror")));
}

TEST_F(WaitingRowsTest, IntermediateFilesBecomeADocumentWhenTheRecorderWritesCsvNow) {
    MirroredRig& first = live({.type = vnDATA_FILE_TYPE_PDF});
    record(first, 1, 450);
    cut();

    MirroredRig& second = live({});
    record(second, 1001, 3);
    second.stop();
    EXPECT_EQ(second.recorder.StatusID, 0);
    EXPECT_EQ(countersOnDevice(second.files, vnDATA_FILE_TYPE_PDF), sequence(1, 400));
    // Rows 401 to 450 come from the buffer, not from a file, so they go out with the new rows in
    // the format of the present recorder, while 1 to 400 become a document.
    std::vector<int> expected = sequence(401, 450);
    expected.insert(expected.end(), {1001, 1002, 1003});
    EXPECT_EQ(countersOnDevice(second.files, vnDATA_FILE_TYPE_CSV), expected);
    EXPECT_THAT(documents(second.files),
                ElementsAre(AllOf(HasSubstr("counter"), HasSubstr("mirror"))));
}

TEST_F(WaitingRowsTest, ACsvRecorderThatCannotConvertWaitingFilesSaysWhereTheyWait) {
    MirroredRig& first = live({.type = vnDATA_FILE_TYPE_PDF});
    record(first, 1, 450);
    cut();

    MirroredRig& second = live({});
    // Withdrawn before the recording starts, so the takeover of the waiting files finds no PDF
    // service.
    second.controller.services().withdraw("vorn.Pdf");
    record(second, 1001, 300);
    second.stop();
    EXPECT_EQ(second.recorder.StatusID, vorn::Code::kRowsWaitInFiles);
    // Waiting rows are reported through StatusID and one event, but they do not count as an error,
    // and the recorder goes on saving its own rows.
    EXPECT_FALSE(second.recorder.Error);
    const auto events = second.events().events(vorn::Code::kRowsWaitInFiles);
    ASSERT_EQ(events.size(), 1U);
    using Argument = host::EventRecord::Argument;
    EXPECT_THAT(events[0].arguments, ElementsAre(Argument("-"), Argument(2U), Argument("Log.csv"),
                                                 Argument("Log_1.csv")));
    std::vector<int> expected = sequence(401, 450);
    for (const int counter : sequence(1001, 1300)) {
        expected.push_back(counter);
    }
    // Log.csv and Log_1.csv still wait and keep their names, so the rows of this life go to the
    // next number.
    EXPECT_EQ(second.countersIn({"Log_2.csv"}), expected);

    // The next recorder that can, makes the document, before any row of its own.
    cut();
    MirroredRig& third = live({.type = vnDATA_FILE_TYPE_PDF});
    record(third, 2001, 3);
    third.stop();
    EXPECT_EQ(third.recorder.StatusID, 0);
    // Log_2.csv is the finished CSV file of the second life. It matches the name pattern but does
    // not wait for a conversion, so it must stay, and its rows are missing from the document
    // below.
    EXPECT_THAT(intermediateFiles(third.files), ElementsAre("Log_2.csv"));
    std::vector<int> documented = sequence(1, 400);
    documented.insert(documented.end(), {2001, 2002, 2003});
    EXPECT_EQ(countersOnDevice(third.files, vnDATA_FILE_TYPE_PDF), documented);
}

TEST_F(WaitingRowsTest, OldRowsAreNeverPrintedUnderTheColumnsOfALaterStart) {
    MirroredRig& first = live({.type = vnDATA_FILE_TYPE_PDF});
    record(first, 1, 450);
    cut();

    const std::vector<const char*> more = {"counter", "extra", "mirror"};
    MirroredRig& second = live({.type = vnDATA_FILE_TYPE_PDF, .pvs = more});
    // This life only starts and is cut, but it has the three columns already. The third life has
    // the same ones, so a comparison with the latest start alone would find no change and print
    // the old rows of two values under three headings.
    second.start();
    cut();

    MirroredRig& third = live({.type = vnDATA_FILE_TYPE_PDF, .pvs = more});
    record(third, 1001, 3);
    third.stop();
    EXPECT_EQ(third.recorder.StatusID, 0);
    EXPECT_THAT(intermediateFiles(third.files), IsEmpty());
    const std::vector<std::string> texts = documents(third.files);
    ASSERT_EQ(texts.size(), 2U);
    EXPECT_THAT(texts[0], AllOf(HasSubstr("Earlier PV 2"), HasSubstr("at 400 -400"),
                                Not(HasSubstr("extra"))));
    EXPECT_THAT(texts[1], AllOf(HasSubstr("extra"), HasSubstr("at 1001 5 -1001")));
}

// A document takes at most 16 MiB of text, and the files of other columns that wait may hold more.
TEST_F(WaitingRowsTest, AllWaitingFilesOfOtherColumnsBecomeDocumentsBeforeANewRowIsSaved) {
    MirroredRig& first = live({.type = vnDATA_FILE_TYPE_PDF});
    record(first, 1, 450);
    cut();
    // A line is 2,097,151 bytes long, and five of them fill up to 10 MiB. Two such files together
    // exceed the 16 MiB of one document, so the old rows need two.
    const std::string line = std::string(2 * 1024 * 1024 - 8, 'c') + ";1;2;\r\n";
    for (const char* name : {"Log_90.csv", "Log_91.csv"}) {
        // The first rig supplies only the key here; the file goes into the copy made by the cut,
        // where the second life finds it.
        placeIntermediateFile(first, name, line + line + line + line + line);
    }

    const std::vector<const char*> more = {"counter", "extra", "mirror"};
    MirroredRig& second = live({.type = vnDATA_FILE_TYPE_PDF, .pvs = more});
    record(second, 1001, 3);
    second.stop();
    EXPECT_EQ(second.recorder.StatusID, 0);
    EXPECT_THAT(intermediateFiles(second.files), IsEmpty());

    // The headings and the first rows of each document.
    std::vector<std::string> headed;
    for (const std::string& name : filesIn(second.files)) {
        const std::string path = (second.files / name).string();
        // The first page is enough to tell the headings and the first rows, and spares converting
        // megabytes of text.
        const std::string page =
            runCommand("pdftotext -layout -l 1 " + path + " - | tr -s ' '").output;
        const bool isOwn = page.find("extra") != std::string::npos;
        const bool isEarlier = page.find("Earlier PV") != std::string::npos;
        const bool holdsOld = page.find("cccc") != std::string::npos;
        const bool holdsNew = page.find("1001 5 -1001") != std::string::npos;
        // A document passes as own only with the new columns, the new row and no old text, and as
        // earlier only without the new columns and the new row. Anything else carries its file
        // name into the failure message.
        headed.push_back(isOwn && !isEarlier && holdsNew && !holdsOld ? "own rows"
                         : isEarlier && !isOwn && !holdsNew           ? "earlier rows"
                                                                      : "mixed: " + name);
    }
    // Sorted by label, so the check does not depend on how the documents are numbered.
    std::ranges::sort(headed);
    EXPECT_THAT(headed, ElementsAre("earlier rows", "earlier rows", "own rows"));
}

TEST_F(WaitingRowsTest, RowsOfAPowerFailSafeBufferAreSavedWhenItIsSwitchedOff) {
    MirroredRig& first = live({});
    record(first, 1, 150);
    cut();

    MirroredRig& second = live({.powerFailSafe = false});
    record(second, 1001, 3);
    second.stop();
    std::vector<int> expected = sequence(1, 150);
    expected.insert(expected.end(), {1001, 1002, 1003});
    EXPECT_EQ(countersOnDevice(second.files, vnDATA_FILE_TYPE_CSV), expected);
    // Taken while the recorder is still enabled, so the copy keeps the emptied buffer that
    // disable() removes from the original. The check after it therefore looks at the last place
    // but one.
    cut();
    second.disable();
    EXPECT_THAT(filesIn(places_[places_.size() - 2]->path() / "system" / "objects"), IsEmpty());

    // Found empty, it goes at the start.
    ASSERT_THAT(filesIn(places_.back()->path() / "system" / "objects"), testing::SizeIs(1));
    MirroredRig& third = live({.powerFailSafe = false});
    // Checked before any recording: live() has only enabled the recorder, and that must be enough
    // to remove the buffer.
    EXPECT_THAT(filesIn(places_.back()->path() / "system" / "objects"), IsEmpty());
    record(third, 2001, 3);
    third.stop();
    expected.insert(expected.end(), {2001, 2002, 2003});
    EXPECT_EQ(countersOnDevice(third.files, vnDATA_FILE_TYPE_CSV), expected);
}

}  // namespace
}  // namespace test
