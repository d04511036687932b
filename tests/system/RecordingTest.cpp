/*
 * Drives the data recorder block cycle by cycle on a hosted controller and checks the files, Info
 * values, status codes, alarms and events that result. A test usually writes its settings to
 * config, calls enable(), starts a recording, advances the cycles with run() or call(), and reads
 * the files back. The usual recorded PV is counter, which rises by one per cycle, so a lost,
 * doubled or misplaced row shows as a break in a number sequence. Settings are written before
 * enable() because several take effect only there, and counter is reset after the start. The
 * restart tests copy the controller's directory in mid-recording and bring up a second rig on the
 * copy.
 */
#include "host/services/Display.h"
#include "tests/system/Rig.h"

namespace test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Registers counter before the test body runs, so a test only has to enable the recorder and
// start. Tests that need columns of their own use RigTest directly and add what they record.
class RecordingTest : public RigTest {
protected:
    RecordingTest() { add("counter"); }

    // Starts a recording whose first sample will be 1.
    void startAtOne() {
        // The cycles within start() move counter too, so a reset before it would be lost and the
        // first sample would be higher than 1.
        start();
        counter = 0;
    }

    // Reads Log.csv alone; tests that spread their rows over several files pass the names to
    // countersIn() themselves.
    std::vector<int> logged() const { return countersIn({"Log.csv"}); }
};

// Compares a whole file byte for byte, so a change to separators, line ends, the decimal comma,
// number rounding or the spelling of BOOL and TIME shows here.
TEST_F(RigTest, AScriptedRecordingGivesTheSameBytesOnEveryBuild) {
    struct Tank {
        REAL level = 0.69F;
        LREAL volume = 1.5e20;
        INT valves[2] = {-3, 4};
        char batch[21] = "Lemonade, cloudy";
        BOOL full = false;
        TIME filling = 61500;
    } tank;
    // Offsets and size come from the compiler because Tank may hold padding, for instance between
    // the REAL and the LREAL; adding up the member sizes could point the recorder at the wrong
    // bytes.
    controller.declare("tank", &tank,
                       host::PvType::structure(
                           sizeof tank, {{"level", offsetof(Tank, level), IecTypeEnum::Real},
                                         {"volume", offsetof(Tank, volume), IecTypeEnum::Lreal},
                                         {"valves", offsetof(Tank, valves),
                                          host::PvType::array(IecTypeEnum::Int, 2)},
                                         {"batch", offsetof(Tank, batch), host::PvType::string(20)},
                                         {"full", offsetof(Tank, full), IecTypeEnum::Bool},
                                         {"filling", offsetof(Tank, filling), IecTypeEnum::Time}}));
    // The factor applies to the recorded value: counter is 5 and 6 in the two sampled cycles,
    // which the file shows as 2,5 and 3.
    add("counter", "pcs", "Bottles").ScaleFactor = 0.5F;
    add("tank");
    // strcat appends at the first zero byte, so emptying the pattern first makes the default one
    // replace the rig's instead of following it.
    config.FileNamePattern[0] = '\0';
    strcat(config.FileNamePattern, VnDataRecorderConfigInitial().FileNamePattern);
    enable();
    // Structures and arrays count by their elements: one for counter plus level, volume, two
    // valves, batch, full and filling makes 8.
    EXPECT_EQ(recorder.Info.RegisteredPVCount, 8);

    start();
    run();
    // The second row takes the INT elements to both ends of their range and makes the TIME
    // negative, which has to print as T#-1ms.
    tank = {123.456F, 67.35, {32767, -32768}, "Cola", true, -1};
    run();
    stop();

    const std::string name = "Datalog_2024_03_07_05_04_03.csv";
    ASSERT_THAT(filesIn(files), ElementsAre(name));
    EXPECT_EQ(
        readFile(files / name),
        "sep=;\r\nPress 4\r\nNight shift\r\n\r\n"
        "Timestamp;Bottles [pcs];tank.level;tank.volume;tank.valves[0];tank.valves[1];"
        "tank.batch;tank.full;tank.filling;\r\n"
        "2024 03 07 05:04:03:050;2,5;0,69;1,5e+20;-3;4;Lemonade, cloudy;FALSE;T#1m1s500ms;\r\n"
        "2024 03 07 05:04:03:060;3;123,46;67,35;32767;-32768;Cola;TRUE;T#-1ms;\r\n");
}

// A STRING[n] whose n + 1 bytes all hold text, with more text behind it in memory.
TEST_F(RigTest, AStringIsRecordedWithAtMostItsDeclaredCharacters) {
    const uint32_t lengths[] = {10, 11, 21, 22};
    std::vector<std::string> memory;
    std::vector<std::string> names;
    for (const uint32_t n : lengths) {
        // Each text has a letter of its own, k, l, v and w for the four lengths, so a value read
        // from the wrong variable fails the comparison as surely as one that is too long.
        memory.push_back(std::string(n + 1, static_cast<char>('a' + n % 26)) + "behind");
        names.push_back("text" + std::to_string(n));
    }
    // Addresses are taken only once memory is complete, since a push_back that reallocates the
    // vector moves the strings and could leave declared pointers dangling.
    for (size_t i = 0; i < memory.size(); ++i) {
        controller.declare(names[i], memory[i].data(), host::PvType::string(lengths[i]));
        add(names[i].c_str());
    }
    enable();
    start();
    run();
    stop();

    const Rows rows = rowsOf("Log.csv");
    ASSERT_EQ(rows.size(), 1U);
    for (size_t i = 0; i < memory.size(); ++i) {
        // Column 0 holds the time stamp, so the text of variable i stands at 1 + i. Its character
        // n + 1 is the same letter, so reading just one byte too far already fails.
        EXPECT_EQ(rows[0].at(1 + i), memory[i].substr(0, lengths[i]));
    }
}

// Goes through modes 0 to 6: time, trigger and value alone, then their combinations. Causes that
// meet in one cycle each give a row of their own, so cycle 8 appears twice where two causes are
// combined and three times in mode 6.
TEST_F(RigTest, EachRecordModeTakesExactlyItsRows) {
    // Time is up in cycles 4 and 8, the trigger rises in 2 and 8, the value changes in 3 and 8. The
    // time stamp tells the cycle.
    const std::vector<int> expected[] = {
        {4, 8}, {2, 8}, {3, 8}, {2, 4, 8, 8}, {3, 4, 8, 8}, {2, 3, 8, 8}, {2, 3, 4, 8, 8, 8}};
    INT value = 0;
    controller.declare("value", &value, IecTypeEnum::Int);
    add("value");
    strcpy(config.TimeStampPattern, "%L");
    // The initial row is the zero point from which the cycles of the other rows are counted below,
    // and is itself not compared.
    config.SaveInitialValues = true;
    enable();
    // With cycles of 10 ms, 40 ms makes time run out every fourth cycle.
    recorder.SamplingTime = 40;
    process = [&] {
        // Cycle 3 keeps the trigger high without a new rise, so a recorder that looked at the
        // level instead of the edge would add a row there.
        recorder.Trigger = counter == 2 || counter == 3 || counter >= 8;
        value = counter < 3 ? 0 : counter < 8 ? 1 : 2;
    };

    for (int mode = 0; mode < 7; ++mode) {
        recorder.RecordMode = static_cast<VnDataRecordModeEnum>(mode);
        // Starting below zero gives value its first state again, so that each mode meets the same
        // changes in the same cycles.
        counter = -1;
        start();
        recorder.RecordMode = vnDATA_RECORD_MODE_TIME;  // too late to matter
        run(10);
        stop();

        const Rows rows = rowsOf("Log.csv");
        std::vector<int> cycles;
        for (size_t i = 1; i < rows.size(); ++i) {
            // %L leaves only the milliseconds, which wrap at 1000. A first stamp of 980 and a
            // later one of 020 give (20 - 980 + 1000) % 1000 / 10 = 4, the fourth cycle.
            cycles.push_back((std::stoi(rows[i][0]) - std::stoi(rows[0][0]) + 1000) % 1000 / 10);
        }
        EXPECT_EQ(cycles, expected[mode]) << "mode " << mode;
        EXPECT_EQ(recorder.StatusID, 0);
        // Later recordings would otherwise meet the rows of the mode before, and rows[0] would no
        // longer be the initial row of this one.
        std::filesystem::remove(files / "Log.csv");
    }
}

TEST_F(RigTest, AChangeOfValueIsAChangeOfAnyBit) {
    REAL real = 1.5F;
    LREAL lreal = 1e9;
    controller.declare("real", &real, IecTypeEnum::Real);
    controller.declare("lreal", &lreal, IecTypeEnum::Lreal);
    add("real");
    add("lreal");
    recorder.RecordMode = vnDATA_RECORD_MODE_VALUE;
    enable();
    process = [&] {
        if (counter == 3) {
            // The smallest possible step of a REAL, which would vanish in any comparison with a
            // tolerance or in the printed digits.
            real = std::nextafter(real, 2.0F);
        } else if (counter == 5) {
            // This step is far below the resolution of a REAL at 1e9, so it is lost if an LREAL is
            // compared after narrowing.
            lreal = std::nextafter(lreal, 0.0);
        } else if (counter == 7) {
            // Both PVs change in the same cycle, which still makes a single row.
            lreal = real = 0;
        } else if (counter == 8) {
            // Turns 0 into -0, which compares equal to it and differs in the sign bit alone.
            // Together with cycles 3, 5 and 7 this makes the 4 rows expected.
            real = -real;
        }
    };
    start();
    counter = 0;
    run(10);
    stop();
    EXPECT_EQ(rowsOf("Log.csv").size(), 4U);
}

TEST_F(RecordingTest, SavesOnTheIntervalAndAtTheEndAndShowsItsProgress) {
    // At one row per 10 ms a save falls due every 200 rows; the other tests that set 2000 count on
    // the same figure.
    config.SaveInterval = 2000;
    enable();
    startAtOne();
    EXPECT_TRUE(recorder.CommandBusy);
    EXPECT_FALSE(recorder.Recording);

    // One row short of the first save, so no file may exist yet.
    run(199);
    EXPECT_TRUE(recorder.Recording);
    EXPECT_FALSE(recorder.CommandBusy);
    EXPECT_EQ(recorder.Info.CurrentBufferSize, 4);
    EXPECT_THAT(filesIn(files), IsEmpty());

    // Reaches row 210. The save takes the 200 rows of its interval and the last ten wait, while
    // TotalSamples counts both.
    run(11);
    EXPECT_EQ(logged(), sequence(1, 200));
    EXPECT_EQ(recorder.Info.TotalSamples, 210U);
    EXPECT_EQ(recorder.Info.FileCount, 1);
    EXPECT_STREQ(recorder.Info.CurrentFileName, "Log.csv");
    EXPECT_EQ(recorder.Info.CurrentFileSize, std::filesystem::file_size(files / "Log.csv") / 1024);

    recorder.Record = false;
    call();
    call();
    EXPECT_TRUE(recorder.Recording && recorder.CommandBusy) << "until the last save has run";
    stop();
    // The cycles after Record has fallen add no rows, so the file ends at 210 although counter
    // went on.
    EXPECT_EQ(logged(), sequence(1, 210));
    EXPECT_EQ(recorder.Info.TotalSamples, 0U);
    EXPECT_STREQ(recorder.Info.CurrentFileName, "");
}

// BufferSize takes effect only when the recorder is next enabled, so a saved one changes nothing of
// what Info shows.
TEST_F(RecordingTest, TheBufferSizeShownIsThatOfTheBufferInForce) {
    // Without AutoSave no timed save empties the buffer, so all 1000 rows are still in it when its
    // size is read.
    config.AutoSave = false;
    configuration.Enable = true;
    enable();
    start();
    run(1000);
    const UINT shown = recorder.Info.CurrentBufferSize;
    EXPECT_EQ(shown, 23) << "1000 rows of two values in 100 kB";
    // One size above and one below the buffer in force, so a figure worked out from the saved
    // configuration could not stay the same for both.
    for (const UINT size : {400, 20}) {
        config.BufferSize = size;
        pulse(configuration.Save);
        EXPECT_EQ(configuration.StatusID, 0);
        EXPECT_EQ(recorder.Info.CurrentBufferSize, shown) << size;
    }
}

TEST_F(RecordingTest, RowsThatOverrunTheBufferDuringASaveStay) {
    config.BufferSize = 1;  // 41 rows
    config.AutoSave = false;
    enable();
    startAtOne();
    // Takes rows 1 to 50 into room for 41, which leaves 10 to 50 for the last save.
    run(50);

    // The next recording begins and takes 30 rows while the last save of this one is being written.
    faults().beforeCall([this](const char* name) {
        // Record is set before call(), so writes reached from within these nested calls fail the
        // condition and do not start the sequence again.
        if (name == std::string("FileWrite") && !recorder.Record) {
            recorder.Record = true;
            // The first call only starts the recording; the other 30 take a row each. Added to the
            // 41 rows being saved, they exceed the buffer.
            for (int i = 0; i < 31; ++i) {
                call();
            }
        }
    });
    recorder.Record = false;
    run();
    faults().beforeCall(nullptr);
    stop();

    // The cycle that begins the save is 51 and the one that starts the next recording is 52.
    // Neither samples, hence the gap between 50 and 53.
    std::vector<int> expected = sequence(10, 50);
    std::ranges::copy(sequence(53, 82), std::back_inserter(expected));
    EXPECT_EQ(logged(), expected);
}

TEST_F(RecordingTest, ASaveKeepsTheSettingsThatItBeganWith) {
    enable();
    startAtOne();
    run(3);
    controller.addFileDevice("Other", "other");
    // Changes header, device and Record at the first file call of the last save, when the save is
    // under way but has written nothing. Raising Record also makes this happen only once.
    faults().beforeCall([this](const char* /*name*/) {
        if (!recorder.Record) {
            strcpy(header.Name, "Press 5");
            recorder.DeviceName = "Other";
            recorder.Record = true;
            call();
        }
    });
    recorder.Record = false;
    run();

    EXPECT_THAT(readFile(files / "Log.csv"), testing::HasSubstr("Press 4"));
    EXPECT_EQ(logged(), sequence(1, 3));
}

TEST_F(RecordingTest, ASnapshotExportsTheBufferAndLeavesItAsItIs) {
    enable();
    startAtOne();
    run(4);
    // The row of the cycle in which SnapShot rises is part of the export: four rows before it and
    // this one make 1 to 5, while rows 6 and 7 reach only the log.
    recorder.SnapShot = true;
    run(3);
    EXPECT_TRUE(recorder.SnapShotDone);
    recorder.SnapShot = false;
    run();
    EXPECT_FALSE(recorder.SnapShotDone);
    // After run() has taken row 8, the pulse lasts two cycles. The export is drawn in the first,
    // at row 9, and the log goes on to 10.
    pulse(recorder.SnapShot);
    stop();

    EXPECT_EQ(countersIn({"ExportedLog.csv"}), sequence(1, 5));
    EXPECT_EQ(countersIn({"ExportedLog_1.csv"}), sequence(1, 9));
    EXPECT_EQ(logged(), sequence(1, 10));
}

TEST_F(RecordingTest, ARefusedSnapshotShowsAndIsForgotten) {
    enable();
    startAtOne();
    run(2);
    recorder.DeviceName = "";
    recorder.SnapShot = true;
    run();
    EXPECT_EQ(recorder.StatusID, vnDATA_ERR_INVALID_FILE_DEV);

    // SnapShot is still true here. A refused snapshot must not be made up for once the device is
    // valid; it takes a new rise of the command.
    recorder.DeviceName = "Disk";
    pulse(recorder.ErrorReset);
    stop();
    EXPECT_FALSE(recorder.SnapShotDone);
    EXPECT_THAT(filesIn(files), ElementsAre("Log.csv"));
}

TEST_F(RecordingTest, AFullSetOfFilesEndsTheRecording) {
    config.MaxNumberOfFiles = 2;
    config.MaxFileSize = 5;
    config.SaveInterval = 2000;
    enable();
    startAtOne();
    ASSERT_TRUE(runUntil([this] { return recorder.RecordDone; }));
    // Cycles well beyond the end show that the finished recording neither samples on nor raises
    // its alarm again.
    run(300);

    EXPECT_FALSE(recorder.Recording);
    EXPECT_EQ(alarm("RecordingCompleted").sets, 1U);
    ASSERT_THAT(filesIn(files), ElementsAre("Log.csv", "Log_1.csv"));
    // Each save of 200 rows fills one file past its limit, so two files hold 400 rows.
    EXPECT_EQ(countersIn(filesIn(files)), sequence(1, 400));

    stop();
    EXPECT_FALSE(recorder.RecordDone);
    EXPECT_FALSE(alarm("RecordingCompleted").isSet);
    startAtOne();
    run(2);
    stop();
    // The limit of two files counts per recording: the new one may open another file, and its
    // number follows those already there.
    EXPECT_EQ(countersIn({"Log_2.csv"}), sequence(1, 2));
}

TEST_F(RecordingTest, TheRingKeepsTheNewestFiles) {
    config.MaxNumberOfFiles = 2;
    config.MaxFileSize = 5;
    config.SaveInterval = 2000;
    config.OverwriteOldestFile = true;
    enable();
    startAtOne();
    // Four intervals of 200 rows make four files, and the cycle after row 800 lets the last save
    // show. FileCount keeps counting the files that the ring has removed.
    run(801);

    EXPECT_FALSE(recorder.RecordDone);
    EXPECT_EQ(recorder.Info.FileCount, 4);
    ASSERT_THAT(filesIn(files), ElementsAre("Log_2.csv", "Log_3.csv"));
    EXPECT_EQ(countersIn(filesIn(files)), sequence(401, 800));
}

TEST_F(RecordingTest, PdfRecordingLeavesDocumentsAndNothingElse) {
    config.Format.FileType = vnDATA_FILE_TYPE_PDF;
    config.SaveInterval = 2000;
    // A fixed word in place of the time makes rows easy to find: in the CSV as "at;" and in the
    // document as lines whose first word is "at".
    strcpy(config.TimeStampPattern, "at");
    enable();
    startAtOne();
    run(230);
    // While recording, the rows lie in an intermediate Log.csv, which must not show them as plain
    // text. It is gone once the documents are made.
    EXPECT_THAT(readFile(files / "Log.csv"), testing::Not(testing::HasSubstr("at;")));

    // The file type that the recorder was enabled with stays in force.
    config.Format.FileType = vnDATA_FILE_TYPE_CSV;
    controller.services().configuration().store(kLink, config);
    pulse(recorder.SnapShot);
    stop();

    EXPECT_EQ(recorder.StatusID, 0);
    ASSERT_THAT(filesIn(files), ElementsAre("ExportedLog.pdf", "Log.pdf"));
    // Needs pdftotext and awk on the machine that runs the test. The -layout option keeps the
    // cells of a row on one line, so awk can take the counter as the second word.
    const auto cellsOf = [this](const char* name) {
        return runCommand("pdftotext -layout " + (files / name).string() +
                          " - | awk '$1 == \"at\" { printf \"%s \", $2 }'")
            .output;
    };
    const auto spelt = [](int first, int last) {
        std::string text;
        for (const int number : sequence(first, last)) {
            text += std::to_string(number) + ' ';
        }
        return text;
    };
    // After 230 cycles the pulse adds rows 231 and 232. The export is drawn at 231, when the first
    // 200 rows have already been saved and left the buffer, so it starts at 201.
    EXPECT_EQ(cellsOf("Log.pdf"), spelt(1, 232));
    EXPECT_EQ(cellsOf("ExportedLog.pdf"), spelt(201, 231));
}

// The values are those of the call that began the save, however late the background makes the
// document; a value that the header cannot show gives ?Nul.
TEST_F(RecordingTest, ADocumentHeaderShowsThePvsAsTheSaveBeganWithThem) {
    LREAL level = 0;
    char name[11] = "Kettle";
    controller.declare("level", &level, IecTypeEnum::Lreal);
    controller.declare("name", name, host::PvType::string(10));
    config.Format.FileType = vnDATA_FILE_TYPE_PDF;
    config.Format.Header.Type = vnDATA_HEADER_USER_DEFINED;
    strcpy(config.Format.Header.Row[0].Text, "Level {::level} m, count {::counter}");
    // name is a string and missing is not declared, and both give ?Nul. The name with a blank is
    // no valid reference; it and the rest of the row stay as written.
    strcpy(config.Format.Header.Row[1].Text, "Of {::name}{::missing}, {::a b} {::level}");
    enable();
    startAtOne();
    run(3);

    recorder.Record = false;
    process = [&] { level = 1.25; };
    call();  // begins the last save
    // The document is made after this change, so 9,75 in its header would mean that the PV was
    // read too late.
    process = [&] { level = 9.75; };
    call();
    call();
    EXPECT_TRUE(runUntil([this] { return !recorder.Recording && !recorder.CommandBusy; }));
    process = [] {};

    ASSERT_THAT(filesIn(files), ElementsAre("Log.pdf"));
    const std::string text =
        runCommand("pdftotext -layout " + (files / "Log.pdf").string() + " -").output;
    EXPECT_THAT(text, testing::HasSubstr("Level 1,25 m, count 4"));
    EXPECT_THAT(text, testing::HasSubstr("Of ?Nul?Nul, {::a b} {::level}"));
}

TEST_F(RecordingTest, PdfRecordingIsRefusedWithoutItsSecrets) {
    config.Format.FileType = vnDATA_FILE_TYPE_PDF;
    // The start itself has to fail here, with one event, rather than the first save after rows
    // have been taken.
    controller.system().settings().remove(LibrarySetting::KeyPhrase);
    enable();
    start();
    EXPECT_EQ(recorder.StatusID, vnDATA_ERR_RECORD_FAILURE);
    EXPECT_EQ(events().count(vorn::Code::kPasswordsInvalid), 1U);
    stop();
    disable();

    // A recorder enabled for CSV keeps to it, whatever the configuration says later.
    config.Format.FileType = vnDATA_FILE_TYPE_CSV;
    enable();
    config.Format.FileType = vnDATA_FILE_TYPE_PDF;
    controller.services().configuration().store(kLink, config);
    startAtOne();
    run(2);
    stop();
    EXPECT_EQ(recorder.StatusID, 0);
    EXPECT_EQ(logged(), sequence(1, 2));
    // Still the one event of the refused start: recording as CSV does not ask for the secrets,
    // even with PDF in the stored configuration.
    EXPECT_EQ(events().count(vorn::Code::kPasswordsInvalid), 1U);
}

// A document's cipher reads no more than 32 characters of a password, and owner and user password
// must differ there.
TEST_F(RecordingTest, PdfRecordingIsRefusedWithPasswordsThatAreAlike) {
    const std::string stem(32, 'p');
    // The second pair differs only from character 33 on, so comparing the whole passwords would
    // wrongly let it pass.
    const std::pair<std::string, std::string> cases[] = {{"Same", "Same"},
                                                         {stem + "owner", stem + "user"}};
    config.Format.FileType = vnDATA_FILE_TYPE_PDF;
    for (const auto& [owner, user] : cases) {
        strcpy(config.Format.OwnerPassword, owner.c_str());
        strcpy(config.Format.UserPassword, user.c_str());
        enable();
        start();
        run(3);
        EXPECT_EQ(recorder.StatusID, vnDATA_ERR_RECORD_FAILURE) << owner;
        EXPECT_FALSE(recorder.Recording);
        stop();
        disable();
    }
    EXPECT_EQ(events().count(vorn::Code::kPasswordsAlike), 2U);
    EXPECT_EQ(events().count(vnDATA_ERR_FILE_SYSTEM), 0U);
}

// Passwords saved during a recording count for its saves: a save with passwords alike is refused,
// and said so once; the rows wait for passwords that can be used.
TEST_F(RecordingTest, SavesWithPasswordsThatAreAlikeWaitAndSaySoOnce) {
    config.Format.FileType = vnDATA_FILE_TYPE_PDF;
    strcpy(config.Format.OwnerPassword, "Owner");
    configuration.Enable = true;
    enable();
    startAtOne();
    run(5);
    strcpy(config.Format.UserPassword, "Owner");
    pulse(configuration.Save);
    recorder.Record = false;
    // Long enough for several attempts at the last save, which together may log only one event.
    run(20);
    EXPECT_EQ(recorder.StatusID, vnDATA_ERR_RECORD_FAILURE);
    EXPECT_EQ(events().count(vorn::Code::kPasswordsAlike), 1U);
    EXPECT_THAT(filesIn(files), IsEmpty());

    strcpy(config.Format.UserPassword, "User");
    pulse(configuration.Save);
    // The new password alone does not clear the error; after the reset the waiting rows are saved
    // with it.
    pulse(recorder.ErrorReset);
    EXPECT_TRUE(runUntil([this] { return !recorder.Recording && !recorder.CommandBusy; }));
    EXPECT_EQ(recorder.StatusID, 0);
    ASSERT_THAT(filesIn(files), ElementsAre("Log.pdf"));
    // Five cycles and the two of the first Save pulse make seven rows, so finding 7 shows that the
    // last waiting row arrived. The document opens with the user password.
    EXPECT_THAT(runCommand("pdftotext -upw User " + (files / "Log.pdf").string() + " -").output,
                testing::HasSubstr("\n7\n"));
}

TEST_F(RecordingTest, ABadDeviceShowsItsStatusAndLosesNothing) {
    enable();
    // The cast gives both entries the same type; a bare nullptr beside a string literal leaves the
    // list without a type to deduce.
    for (const char* name : {static_cast<const char*>(nullptr), ""}) {
        recorder.DeviceName = name;
        start();
        EXPECT_EQ(recorder.StatusID, vnDATA_ERR_INVALID_FILE_DEV);
        EXPECT_EQ(recorder.Info.Diag.StatusID.Code, 0xC007);
        stop();
        pulse(recorder.ErrorReset);
        EXPECT_FALSE(recorder.Error);
    }

    // A name that is merely unknown does not stop the start as an empty one does. Rows are taken,
    // the save fails, and they wait until the device is corrected and the error reset.
    recorder.DeviceName = "Nowhere";
    startAtOne();
    run(5);
    stop();
    EXPECT_EQ(recorder.StatusID, vnDATA_ERR_INVALID_FILE_DEV);

    recorder.DeviceName = "Disk";
    pulse(recorder.ErrorReset);
    EXPECT_EQ(recorder.StatusID, 0);
    EXPECT_EQ(logged(), sequence(1, 5));
}

TEST_F(RecordingTest, ADeviceIsNamedByTheFirstFiftyCharacters) {
    const std::string name(50, 'D');
    controller.addFileDevice(name, "long");
    const std::string longer = name + "isk";
    // DeviceName is a pointer, so longer has to live as long as the recorder may read it.
    recorder.DeviceName = longer.c_str();
    enable();
    startAtOne();
    run(2);
    stop();
    EXPECT_EQ(recorder.StatusID, 0);
    EXPECT_EQ(countersIn({"../long/Log.csv"}), sequence(1, 2));
}

// Time stamps, file names and unit texts that are longer than their room lose whole characters.
TEST_F(RecordingTest, TextsCutToTheirRoomKeepWholeCharacters) {
    // Thirteen characters of two bytes each, 26 bytes in all. Cuts by substr() therefore use even
    // lengths to end between characters.
    const std::string umlauts =
        "\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4\u00e4";
    strcpy(config.TimeStampPattern, ("%F %T.%L " + umlauts).c_str());
    strcpy(config.FileNamePattern, ("%F_%F_%F_" + umlauts.substr(0, 18) + ".csv").c_str());
    controller.services().display().setUnit("counter", vorn::MeasurementSystem::kMetric,
                                            {1, 0, "Kilowattstunden/m\u00b3\u00e4", ""});
    strcpy(tableScreen.Language, "en|metric");
    table.Enable = true;
    config.SaveInterval = 2000;
    enable();
    startAtOne();
    run(210);

    const std::string name = "2024-03-07_2024-03-07_2024-03-07_" + umlauts.substr(0, 18) + ".csv";
    // The name has 33 bytes of dates, 18 of umlauts and 4 of extension. Info shows the first 49,
    // which end after the eighth umlaut, while the file itself bears the full name.
    EXPECT_EQ(recorder.Info.CurrentFileName, name.substr(0, 49));
    EXPECT_EQ(tableScreen.Table.PV[0].Unit, std::string("Kilowattstunden/m\u00b3"));
    // The date and time take 24 bytes, so with the umlauts the text has 50. The thirteenth umlaut
    // does not fit and goes as a whole, leaving 48 bytes rather than 49 with half a character.
    EXPECT_EQ(tableScreen.Table.TimeStamp[0], "2024-03-07 05:04:03.050 " + umlauts.substr(0, 24));
    EXPECT_EQ(rowsOf(name)[0][0], "2024-03-07 05:04:03.050 " + umlauts.substr(0, 24));
}

// The last save writes every row that waits, so that a snapshot in the call after it has shown
// finds no further save due.
TEST_F(RecordingTest, ASaveAfterAFailedOneTakesAllTheRowsThatWait) {
    config.SaveInterval = 2000;
    enable();
    startAtOne();
    faults().failCallsNamed("FileWrite");
    ASSERT_TRUE(runUntil([this] { return recorder.Error; }));
    // Read before the reset because it is the number of rows that the last save has to write; the
    // cycles after the error add none.
    const int taken = static_cast<int>(recorder.Info.TotalSamples);
    pulse(recorder.ErrorReset);

    recorder.Record = false;
    run(2);
    recorder.SnapShot = true;
    run(2);
    EXPECT_TRUE(recorder.SnapShotDone);
    EXPECT_EQ(recorder.StatusID, 0);
    // More than one interval of 200 rows has to be waiting, or the test would not tell a save of
    // everything from a save of one interval.
    EXPECT_GT(taken, 200);
    EXPECT_EQ(logged(), sequence(1, taken));
}

TEST_F(RecordingTest, ATimedSaveThatIsRefusedShows) {
    config.SaveInterval = 2000;
    enable();
    startAtOne();
    recorder.DeviceName = nullptr;
    run(200);
    EXPECT_EQ(recorder.StatusID, vnDATA_ERR_INVALID_FILE_DEV);
}

TEST_F(RecordingTest, TimesOutOfBoundsAreCorrectedWithAWarning) {
    const struct {
        TIME asked;
        TIME saveInterval;
        TIME used;
        DINT status;
    } cases[] = {
        {5, 10000, 10, vnDATA_WRN_SAMPLING_TIME},
        {-1, 10000, 10, vnDATA_WRN_SAMPLING_TIME},
        {INT32_MAX, 10000, 4294967, vnDATA_WRN_SAMPLING_TIME},
        {15, 10000, 15, vnDATA_WRN_SAMPLING_TIME_MULTIP},
        {10, 1000, 10, vnDATA_WRN_SAVE_INTERVAL},
        {10, 600000, 10, vnDATA_WRN_SAVE_INTERVAL},
    };
    for (const auto& each : cases) {
        config.SaveInterval = each.saveInterval;
        enable();
        recorder.SamplingTime = each.asked;
        start();
        run();
        EXPECT_EQ(recorder.StatusID, each.status) << each.asked;
        // The recorder writes the corrected time back to its input, so each case has to set
        // SamplingTime anew.
        EXPECT_EQ(recorder.SamplingTime, each.used);
        EXPECT_TRUE(recorder.Recording && !recorder.Error);
        stop();
        pulse(recorder.ErrorReset);
        EXPECT_EQ(recorder.StatusID, 0);
    }
}

TEST_F(RecordingTest, ABufferTooSmallToSaveInTimeRefusesTheStart) {
    // Room for 41 rows lasts 0.41 s at 10 ms a row, which is over long before a timed save. With
    // AutoSave off the same size is accepted.
    config.BufferSize = 1;
    enable();
    start();
    run();
    EXPECT_EQ(recorder.StatusID, vnDATA_ERR_RECORD_FAILURE);
    EXPECT_FALSE(recorder.Recording);
}

TEST_F(RecordingTest, ARefusedSampleRaisesTheAlarmAndShowsExceptInTriggerMode) {
    // No row fits at all, so the very first sample is refused, and without AutoSave the start is
    // not.
    config.BufferSize = 0;
    config.AutoSave = false;
    enable();
    recorder.RecordMode = vnDATA_RECORD_MODE_TRIGGER;
    start();
    pulse(recorder.Trigger);
    EXPECT_TRUE(alarm("RecordingAborted").isSet);
    EXPECT_EQ(recorder.StatusID, 0);
    stop();
    EXPECT_FALSE(alarm("RecordingAborted").isSet);

    recorder.RecordMode = vnDATA_RECORD_MODE_TIME;
    start();
    run(3);
    EXPECT_EQ(recorder.StatusID, vnDATA_ERR_RECORD_FAILURE);
    // One alarm for each of the two recordings, although three cycles ran in the second.
    EXPECT_EQ(alarm("RecordingAborted").sets, 2U);
}

TEST_F(RecordingTest, ShortMemoryStopsTheSamplingAndKeepsTheRows) {
    config.SaveInterval = 2000;
    enable();
    controller.system().memory().setFreeDram(1500000);
    startAtOne();
    // The shortage meets the save due at row 200. Sampling ends there, so the five further cycles
    // leave no rows.
    run(205);
    EXPECT_EQ(recorder.StatusID, vnDATA_ERR_RECORD_FAILURE);

    controller.system().memory().endShortage();
    stop();
    // TotalSamples returns to 0 only when the last save is through, so the file is complete when
    // it is read.
    EXPECT_TRUE(runUntil([this] { return recorder.Info.TotalSamples == 0; }));
    EXPECT_EQ(logged(), sequence(1, 200));
}

TEST_F(RecordingTest, AnUnknownModeSamplesNothing) {
    enable();
    // The first value behind the seven modes, 0 to 6.
    recorder.RecordMode = static_cast<VnDataRecordModeEnum>(7);
    start();
    run(2);
    EXPECT_EQ(recorder.StatusID, vorn::Code::kInvalidValue);
    EXPECT_EQ(recorder.Info.TotalSamples, 0U);
}

TEST_F(RecordingTest, RecordMustRiseOnceTheBlockIsActiveAndDisablingDoesNotSave) {
    recorder.Record = true;
    enable();
    EXPECT_FALSE(recorder.Recording);
    // Record has been true since before enable(), so it must fall before start() can give it a
    // rising edge.
    stop();
    start();
    run(3);
    disable();
    EXPECT_FALSE(recorder.Record);
    EXPECT_THAT(filesIn(files), IsEmpty());
    // Disabling also gives back the data objects that held the rows, so the three samples are gone
    // for good.
    EXPECT_THAT(controller.system().dataObjects().names(), IsEmpty());
}

TEST_F(RecordingTest, ASavedConfigurationReachesARunningRecorder) {
    config.SaveInterval = 2000;
    configuration.Enable = true;
    enable();
    startAtOne();
    run(210);

    strcpy(config.FileNamePattern, "New.csv");
    config.MaxFileSize = 1;
    pulse(configuration.Save);
    stop();
    EXPECT_EQ(logged(), sequence(1, 200));
    // The pulse takes rows 211 and 212, and the last save writes all rows from 201 under the new
    // name. The numbering of the recording goes on, hence New_1.csv and not New.csv.
    EXPECT_EQ(countersIn({"New_1.csv"}), sequence(201, 212));
}

// What a power cut would leave is a copy of the controller's directory.
class RestartTest : public testing::Test {
protected:
    void recordUntilCut(VnDataFileTypeEnum type, int rows) {
        const TemporaryDirectory before;
        Rig rig(steppedOptions(before.path()));
        setUp(rig, type);
        rig.add("counter");
        rig.enable();
        rig.start();
        rig.counter = 0;
        rig.run(rows);
        // Copied while the rig is still recording, so nothing that it does on its way out can
        // reach the copy. With 210 rows, 200 are in the file and 201 to 210 only in the surviving
        // memory.
        copyDirectory(before.path(), after.path());
    }

    // Used for the rig before the cut and the one after it, so both have the same interval and
    // file type.
    static void setUp(Rig& rig, VnDataFileTypeEnum type) {
        rig.config.SaveInterval = 2000;
        rig.config.Format.FileType = type;
    }

    TemporaryDirectory after;
};

TEST_F(RestartTest, SurvivingRowsShowOnceTheirPvsAreBackAndGoOnInTheSameFile) {
    recordUntilCut(vnDATA_FILE_TYPE_CSV, 210);
    Rig rig(steppedOptions(after.path()));
    setUp(rig, vnDATA_FILE_TYPE_CSV);
    rig.table.Enable = true;
    rig.enable();
    // No PV is registered yet, so the rows cannot be shown, though TotalSamples already counts
    // them.
    EXPECT_STREQ(rig.tableScreen.Table.TimeStamp[0], "");
    EXPECT_EQ(rig.recorder.Info.TotalSamples, 210U);

    rig.add("counter");
    rig.run(2);
    EXPECT_EQ(rig.tableScreen.Table.PV[0].Value[0], 201);

    rig.start();
    // Continues the old count, so that surviving and new rows make one sequence and a row lost or
    // doubled at the seam would show.
    rig.counter = 210;
    rig.run(5);
    rig.stop();
    ASSERT_THAT(filesIn(rig.files), ElementsAre("Log.csv"));
    EXPECT_EQ(rig.countersIn({"Log.csv"}), sequence(1, 215));
}

TEST_F(RestartTest, SurvivingRowsAreNeverPrintedUnderOtherColumns) {
    recordUntilCut(vnDATA_FILE_TYPE_CSV, 210);
    Rig rig(steppedOptions(after.path()));
    setUp(rig, vnDATA_FILE_TYPE_CSV);
    DINT other = 7;
    rig.controller.declare("other", &other, IecTypeEnum::Dint);
    rig.add("other");
    rig.enable();
    rig.pulse(rig.recorder.SnapShot);
    rig.start();
    rig.run(2);
    rig.stop();

    EXPECT_EQ(rig.events().count(vorn::Code::kSurvivingRowsDropped), 1U);
    EXPECT_THAT(rig.rowsOf("ExportedLog.csv"), IsEmpty());
    // Rows 201 to 210 fit no registered column and are dropped with one event. The old file keeps
    // its 200, and the new column begins a file of its own.
    EXPECT_EQ(rig.countersIn({"Log.csv"}), sequence(1, 200));
    EXPECT_THAT(rig.countersIn({"Log_1.csv"}), ElementsAre(7, 7));
}

// The rows leave the power-fail-safe memory in the call of the start, and a cut right after it
// finds their event in the logbook, which counts them as rows.
TEST_F(RestartTest, RowsDroppedAtAStartAreInTheLogbookWhenTheCallReturns) {
    recordUntilCut(vnDATA_FILE_TYPE_CSV, 210);
    const TemporaryDirectory cut;
    {
        Rig rig(steppedOptions(after.path()));
        setUp(rig, vnDATA_FILE_TYPE_CSV);
        // Three elements make the new rows wider than the old, so a count of dropped rows worked
        // out from the new columns would not give 10.
        REAL other[3] = {};
        rig.controller.declare("other", &other, host::PvType::array(IecTypeEnum::Real, 3));
        rig.add("other");
        rig.enable();
        rig.recorder.Record = true;
        rig.call();
        // Taken right after the single call, before any later cycle or the end of the rig could
        // write the event.
        copyDirectory(after.path(), cut.path());
    }
    const host::Controller restarted(steppedOptions(cut.path()));
    EXPECT_THAT(readFile(cut.path() / "events.log"),
                testing::HasSubstr("SurvivingRowsDropped (0x80900D54) from Line: -, 10\n"));
}

TEST_F(RestartTest, IntermediateFilesOfOtherColumnsGetADocumentOfTheirOwn) {
    recordUntilCut(vnDATA_FILE_TYPE_PDF, 210);
    Rig rig(steppedOptions(after.path()));
    setUp(rig, vnDATA_FILE_TYPE_PDF);
    DINT other = 4711;
    rig.controller.declare("other", &other, IecTypeEnum::Dint);
    rig.add("other");
    rig.enable();
    rig.start();
    rig.run(2);
    rig.stop();

    ASSERT_THAT(filesIn(rig.files), ElementsAre("Log.pdf", "Log_1.pdf"));
    const auto textOf = [&](const char* name) {
        return runCommand("pdftotext " + (rig.files / name).string() + " -").output;
    };
    using testing::AllOf, testing::HasSubstr, testing::Not;
    // The 200 rows saved before the cut become a document under their old heading, and the new PV
    // appears only in the second one.
    EXPECT_THAT(textOf("Log.pdf"), AllOf(HasSubstr("\n200\n"), Not(HasSubstr("other"))));
    EXPECT_THAT(textOf("Log_1.pdf"), AllOf(HasSubstr("4711"), HasSubstr("other")));
}

}  // namespace
}  // namespace test
