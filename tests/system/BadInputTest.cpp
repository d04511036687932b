// Bad input: a damaged data object, a damaged or cut intermediate file, a damaged configuration
// file and extreme configuration values. Each gives a status, an event, or works; none crashes,
// hangs or writes outside the file device.

#include <sys/resource.h>

#include <deque>
#include <random>

#include "tests/system/Sweep.h"

namespace test {
namespace {

namespace fs = std::filesystem;

// All files below a directory but those of the file device.
std::set<fs::path> filesBeside(const fs::path& directory, const fs::path& device) {
    std::set<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        // The paths are compared component by component, and an entry lies in the device if the
        // device's path is used up. For /t/Disk the entry /t/Disk/Log.csv is left out, while
        // /t/Diskette/a differs in its second name and is kept.
        const auto [end, inside] = std::ranges::mismatch(device, entry.path());
        if (end != device.end() && entry.is_regular_file()) {
            found.insert(entry.path());
        }
    }
    return found;
}

// Counters of the last lines of a CSV file, as far as they read as numbers.
std::vector<int> lastCounters(const fs::path& file, size_t count) {
    std::vector<std::string> lines;
    std::istringstream text(readFile(file));
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    std::vector<int> counters;
    // The smaller of the two numbers keeps the unsigned subtraction from wrapping around: 10 lines
    // and a count of 4 start at index 6, and 2 lines start at 0.
    for (size_t i = lines.size() - std::min(count, lines.size()); i < lines.size(); ++i) {
        const auto cell = lines[i].find(';');
        // The counter is the second column, so "05:04:03;17;" gives 17. A line without a separator
        // gives -1, and a cell that does not start with a number gives 0.
        counters.push_back(cell == std::string::npos ? -1 : std::atoi(&lines[i][cell + 1]));
    }
    return counters;
}

// What a recording with a save, a snapshot and the last save showed.
struct Outcome {
    bool showed = false;  // a status, or an event of an error or a warning
    bool ended = true;
};

// Records for the given number of cycles, then drops Record and waits until the recorder neither
// records nor has a command running. ended is false if that wait gives up. The caller must have
// enabled the rig.
Outcome recordOnce(Rig& rig, int cycles) {
    Outcome outcome;
    rig.recorder.Record = true;
    for (int i = 0; i < cycles; ++i) {
        // The snapshot input rises past the middle and stays set: with 5 cycles it is on from i =
        // 3, with 250 from i = 126.
        rig.recorder.SnapShot = i > cycles / 2;
        rig.run();
        // The status is collected in every cycle, because one that is gone by the end must count
        // too.
        outcome.showed |= rig.recorder.StatusID != 0;
    }
    rig.recorder.Record = false;
    outcome.ended = rig.runUntil([&] {
        outcome.showed |= rig.recorder.StatusID != 0;
        return !rig.recorder.Recording && !rig.recorder.CommandBusy;
    });
    // The event list is read whole, so events from before this call, such as those of enabling the
    // rig, count as well.
    for (const host::EventRecord& event : rig.events().events()) {
        outcome.showed |= vorn::isError(event.id) || vorn::isWarning(event.id);
    }
    return outcome;
}

// A recording that a power cut interrupted: the copy of the controller's directory, with the path
// of its data object and of its intermediate file, if any.
struct Cut {
    // Declared ahead of the paths, as a member that owns the directory they point into. They are
    // valid only as long as this Cut lives.
    TemporaryDirectory after;
    fs::path dataObject;
    fs::path intermediate;

    // The rig is still recording when its directory is copied, so nothing that it writes on the
    // way down reaches the copy. The original directory is declared before the rig and therefore
    // outlives it.
    Cut(VnDataFileTypeEnum type, int cycles) {
        const TemporaryDirectory before;
        MirroredRig rig(steppedOptions(before.path()));
        rig.config.Format.FileType = type;
        rig.config.SaveInterval = 2000;
        rig.enable();
        rig.start();
        rig.run(cycles);
        // at(0) below throws if there is no data object, since the failed expectation alone would
        // let the constructor go on.
        const auto names = rig.controller.system().dataObjects().names();
        EXPECT_EQ(names.size(), 1U);
        // The path is taken relative to the old directory and set below the new one: /a/x/y with
        // the old directory /a and the new one /b becomes /b/x/y. The files appear there with the
        // copy at the end.
        dataObject =
            after.path() /
            fs::relative(rig.controller.system().dataObjects().path(names.at(0)), before.path());
        intermediate = after.path() / fs::relative(rig.files, before.path()) / "Log.csv";
        copyDirectory(before.path(), after.path());
    }
};

// Damages a file in one of a few ways, chosen by `random`.
void damage(const fs::path& file, std::minstd_rand& random) {
    std::string bytes = readFile(file);
    // The test for an empty file avoids a division by zero. The 0 it gives then is fit for resize
    // but not as an index, so case 1 checks for itself.
    const auto anywhere = [&] { return bytes.empty() ? 0 : random() % bytes.size(); };
    switch (random() % 5) {
        case 0:  // words near the start, where the header lies, made large or odd
            // One to four words, as i starts at 0 to 3 and the loop includes 0. Files of less than
            // four bytes stay unchanged.
            for (int i = random() % 4; i >= 0 && bytes.size() >= 4; --i) {
                const uint32_t word = random() % 2 ? UINT32_MAX - random() % 64 : random();
                // The remainder is taken before the mask, which rounds the offset down to a
                // multiple of 4. With 100 bytes the remainder is 0 to 96, so the last word covers
                // bytes 96 to 99 and never passes the end. In larger files the last offset is 124.
                memcpy(&bytes[random() % std::min<size_t>(128, bytes.size() - 3) & ~3U], &word, 4);
            }
            break;
        case 1:
            for (int i = random() % 32; i >= 0 && !bytes.empty(); --i) {
                bytes[anywhere()] = static_cast<char>(random());
            }
            break;
        case 2:
            // Leaves any length from 0 to one byte less than before.
            bytes.resize(anywhere());
            break;
        case 3:
            std::fill_n(bytes.begin(), std::min<size_t>(bytes.size(), 1 + random() % 64), '\xff');
            break;
        default:
            // Adds 1 to 4096 bytes, all of one value, behind contents that stay intact.
            bytes += std::string(1 + random() % 4096, static_cast<char>(random()));
    }
    writeFile(file, bytes);
}

// Starts a second controller on what the cut left, with one damaged data object. Either the new
// rows are in the file or something was reported; losing rows in silence is the failure.
TEST(BadInput, ADamagedDataObjectIsClearedOrTakenUpOrShows) {
    const Sweep sweep(60);
    std::minstd_rand random(sweep.seed());
    for (int step = 1; step <= sweep.steps() && !sweep.timeIsUp(); ++step) {
        const Cut cut(vnDATA_FILE_TYPE_CSV, 150);
        damage(cut.dataObject, random);
        // Steps that are not covered are left only after their damage is done. All steps draw from
        // one generator, and how the draws are used depends on the file's size, so skipping
        // earlier would give the later steps other damage and a repeated step would not match.
        if (!sweep.covers(step)) {
            continue;
        }
        SCOPED_TRACE("repeat with " + sweep.repeat(step));
        MirroredRig rig(steppedOptions(cut.after.path()));
        rig.config.SaveInterval = 2000;
        rig.enable();
        // Sets the new rows apart from those of the 150 cycles before the cut, which may still
        // stand in Log.csv. For the same reason only the last four lines are compared, with 1002
        // to 1005.
        rig.counter = 1000;
        const Outcome outcome = recordOnce(rig, 5);
        ASSERT_TRUE(outcome.ended);
        const fs::path file = rig.files / "Log.csv";
        const bool works = fs::exists(file) && lastCounters(file, 4) == sequence(1002, 1005);
        EXPECT_TRUE(works || outcome.showed);
    }
}

// The same scheme for a PDF recording, with the damage in Log.csv instead of the data object. A
// PDF alone does not pass as converted: the device must hold at least one more file, or else a
// status or an event must have shown.
TEST(BadInput, ADamagedOrCutIntermediateFileShowsAndHoldsNothingElseUp) {
    const Sweep sweep(30);
    std::minstd_rand random(sweep.seed());
    for (int step = 1; step <= sweep.steps() && !sweep.timeIsUp(); ++step) {
        const Cut cut(vnDATA_FILE_TYPE_PDF, 210);
        damage(cut.intermediate, random);
        if (!sweep.covers(step)) {
            continue;
        }
        SCOPED_TRACE("repeat with " + sweep.repeat(step));
        MirroredRig rig(steppedOptions(cut.after.path()));
        rig.config.Format.FileType = vnDATA_FILE_TYPE_PDF;
        rig.config.SaveInterval = 2000;
        rig.enable();
        const Outcome outcome = recordOnce(rig, 5);
        ASSERT_TRUE(outcome.ended);
        const bool converted = fs::exists(rig.files / "Log.pdf") && filesIn(rig.files).size() >= 2;
        EXPECT_TRUE(converted || outcome.showed);
    }
}

TEST(BadInput, ADamagedConfigurationFileShowsAndLeavesTheFileAsItIs) {
    // The texts range from broken syntax over a valid root of the wrong type to members of the
    // wrong type or size. Among them are a number beyond the range of a double, a name of 100000
    // characters, arrays nested 1000 deep and bytes that are not valid UTF-8.
    const std::string texts[] = {
        "",
        "{",
        "garbage",
        "[]",
        "null",
        R"({"DataRecorder": 5})",
        R"({"DataRecorder": {"FileNamePattern": 7, "MaxFileSize": -1, "BufferSize": 1e400}})",
        R"({"DataRecorder": {"FileNamePattern": ")" + std::string(100000, 'x') + R"(.csv"}})",
        R"({"DataRecorder": {"Format": [1, 2], "UnitDefinition": "x", "SaveInterval": "9"}})",
        std::string(1000, '[') + std::string(1000, ']'),
        std::string("{\"DataRecorder\": {\"TimeStampPattern\": \"\xff\xfe\"}}"),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 80));
        const TemporaryDirectory directory;
        MirroredRig rig(steppedOptions(directory.path()));
        rig.configuration.Enable = true;
        rig.enable();
        // The recorder is off while the damaged text replaces the file, and comes back on before
        // the explicit Load reads it.
        rig.disable();
        const fs::path file = rig.controller.services().configuration().path(Rig::kLink);
        writeFile(file, text);

        rig.recorder.Enable = true;
        rig.run(3);
        rig.configuration.Load = true;
        ASSERT_TRUE(rig.runUntil(
            [&] { return rig.configuration.CommandDone || rig.configuration.Error; }, 20));
        // Kept here because the recording below runs more cycles, in which the block may set its
        // status anew.
        const DINT loaded = rig.configuration.StatusID;
        rig.configuration.Load = false;
        // strnlen returns the full size only if there is no terminator, so this catches a long
        // name that was copied up to the last byte.
        EXPECT_LT(strnlen(rig.config.FileNamePattern, sizeof rig.config.FileNamePattern),
                  sizeof rig.config.FileNamePattern);
        const Outcome outcome = recordOnce(rig, 5);
        ASSERT_TRUE(outcome.ended);
        EXPECT_TRUE(outcome.showed || !filesIn(rig.files).empty());
        EXPECT_NE(loaded, 0) << "the block loaded a damaged file without a word";
        // Neither the failed load nor the recording after it may write to the file, so that its
        // owner can still mend it.
        EXPECT_EQ(readFile(file), text);
    }
}

TEST(BadInput, ExtremeConfigurationValuesGiveAStatusOrWorkAndStayOnTheDevice) {
    using Change = std::function<void(VnDataRecorderConfigType&, const fs::path&)>;
    // Takes only arrays of 51 characters, by reference, so sizeof is that of the field. The value
    // is cut to 50 characters, which leaves room for the terminator that strcpy writes.
    const auto text = [](char(&field)[51], std::string value) {
        value.resize(std::min(value.size(), sizeof field - 1));
        strcpy(field, value.c_str());
    };
    const std::pair<const char*, Change> cases[] = {
        {"all zero", [](auto& c, auto&) { c = {}; }},
        {"no files", [](auto& c, auto&) { c.MaxNumberOfFiles = 0; }},
        {"most files", [](auto& c, auto&) { c.MaxNumberOfFiles = 65535; }},
        {"no size", [](auto& c, auto&) { c.MaxFileSize = 0; }},
        {"largest size", [](auto& c, auto&) { c.MaxFileSize = UINT32_MAX; }},
        {"most digits", [](auto& c, auto&) { c.DecimalDigits = 65535; }},
        {"no interval", [](auto& c, auto&) { c.SaveInterval = 0; }},
        {"longest interval", [](auto& c, auto&) { c.SaveInterval = INT32_MAX; }},
        {"negative interval", [](auto& c, auto&) { c.SaveInterval = INT32_MIN; }},
        {"no buffer", [](auto& c, auto&) { c.BufferSize = 0; }},
        {"largest buffer", [](auto& c, auto&) { c.BufferSize = 65535; }},
        {"empty name", [=](auto& c, auto&) { text(c.FileNamePattern, ""); }},
        {"only a suffix", [=](auto& c, auto&) { text(c.FileNamePattern, ".csv"); }},
        {"longest name", [=](auto& c, auto&) { text(c.FileNamePattern, std::string(50, 'n')); }},
        {"growing name", [=](auto& c, auto&) { text(c.FileNamePattern, std::string(50, '%')); }},
        {"expanding name",
         [=](auto& c, auto&) {
             // Each "%Y%m" takes four characters of the pattern but gives six in the name, such as
             // 202403, so the finished name grows longer than the 50 characters that the field can
             // hold.
             std::string many;
             while (many.size() < 46) {
                 many += "%Y%m";
             }
             text(c.FileNamePattern, many + ".csv");
         }},
        {"name above", [=](auto& c, auto&) { text(c.FileNamePattern, "../Above.csv"); }},
        {"name in a folder", [=](auto& c, auto&) { text(c.FileNamePattern, "sub/Log.csv"); }},
        {"absolute name",
         [=](auto& c, auto& directory) {
             // The path lies in the controller's directory but beside the device, where
             // filesBeside would find the file. Below /dev/shm it has 35 characters and fits the
             // field uncut.
             text(c.FileNamePattern, (directory / "Absolute.csv").string());
         }},
        {"empty stamp", [=](auto& c, auto&) { text(c.TimeStampPattern, ""); }},
        {"longest stamp", [=](auto& c, auto&) { text(c.TimeStampPattern, std::string(50, '%')); }},
        {"expanding stamp",
         [=](auto& c, auto&) {
             std::string many;
             while (many.size() < 48) {
                 many += "%L";
             }
             text(c.TimeStampPattern, many);
         }},
        {"no separator", [](auto& c, auto&) { c.ColumnSeparator[0] = '\0'; }},
        {"quote separator", [](auto& c, auto&) { c.ColumnSeparator[0] = '"'; }},
        {"line separator", [](auto& c, auto&) { c.ColumnSeparator[0] = '\n'; }},
        {"no mark", [](auto& c, auto&) { c.DecimalMark[0] = '\0'; }},
        {"mark as separator", [](auto& c, auto&) { c.DecimalMark[0] = ';'; }},
        {"unterminated texts",
         [](auto& c, auto&) {
             // Fills the fields to their last byte, so that none has a terminator and a plain
             // strlen would run on into the next member.
             memset(c.FileNamePattern, 'u', sizeof c.FileNamePattern);
             memset(c.TimeStampPattern, '%', sizeof c.TimeStampPattern);
             memset(c.ColumnSeparator, ';', sizeof c.ColumnSeparator);
             memset(c.DecimalMark, ',', sizeof c.DecimalMark);
         }},
        {"unknown enumerations",
         [](auto& c, auto&) {
             c.Format.Font = static_cast<VnDataFontTypeEnum>(99);
             c.Format.PageFormat = static_cast<VnDataPageFormatEnum>(-1);
             c.Format.PageDirection = static_cast<VnDataPageDirectionEnum>(7);
             c.Format.PageMargin = static_cast<VnDataPageMarginEnum>(9);
             c.Format.Header.Type = static_cast<VnDataConfigHeaderTypeEnum>(5);
             c.UnitDefinition.UnitDisplay = static_cast<VnDataUnitDisplayTypeEnum>(99);
             c.UnitDefinition.Type = static_cast<VnDataUnitDefinitionTypeEnum>(-3);
         }},
    };
    for (const VnDataFileTypeEnum type : {vnDATA_FILE_TYPE_CSV, vnDATA_FILE_TYPE_PDF}) {
        for (const auto& [name, change] : cases) {
            SCOPED_TRACE(std::string(name) + (type == vnDATA_FILE_TYPE_PDF ? ", PDF" : ", CSV"));
            const TemporaryDirectory directory;
            MirroredRig rig(steppedOptions(directory.path()));
            rig.config.SaveInterval = 2000;
            // The order matters: the interval is set first so that a case can override it, and the
            // file type last because "all zero" clears the whole record.
            change(rig.config, directory.path());
            rig.config.Format.FileType = type;
            // Taken before the rig is enabled, so that the files which the controller made when it
            // was built do not count as written by the recording.
            const std::set<fs::path> beside = filesBeside(directory.path(), rig.files);
            rig.enable();
            const Outcome outcome = recordOnce(rig, 250);
            ASSERT_TRUE(outcome.ended);
            EXPECT_TRUE(outcome.showed || !filesIn(rig.files).empty());
            rig.pulse(rig.recorder.ErrorReset);
            rig.disable();

            std::set<fs::path> added = filesBeside(directory.path(), rig.files);
            // Drops what was there before, and new files that belong beside the device: logs, JSON
            // files and those directly in a directory named "data". What remains was written
            // through a file name that led off the device.
            std::erase_if(added, [&](const fs::path& file) {
                return beside.contains(file) || file.extension() == ".log" ||
                       file.extension() == ".json" || file.parent_path().filename() == "data";
            });
            EXPECT_THAT(added, testing::IsEmpty()) << "written outside the device";
        }
    }
}

// Limits the address space as a 32-bit controller's is limited, so that an attempt to read a huge
// file whole fails at once instead of taking a minute. The sanitizers need all of it.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit([[maybe_unused]] rlim_t bytes) {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        getrlimit(RLIMIT_AS, &before_);
        // Only the soft limit changes. The hard one stays, so the destructor may raise the soft
        // limit again without privileges. The smaller value wins, so a limit that is already
        // tighter is not loosened.
        const rlimit limited{std::min(bytes, before_.rlim_cur), before_.rlim_max};
        setrlimit(RLIMIT_AS, &limited);
#endif
    }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;
    ~AddressSpaceLimit() {
        setrlimit(RLIMIT_AS, &before_);
    }

private:
    rlimit before_{RLIM_INFINITY, RLIM_INFINITY};
};

class StrangersTest : public testing::TestWithParam<VnDataFileTypeEnum> {};

// Others may put files on the device under names of the recorder's series: a huge sparse one, ones
// of a single block repeated, which the cipher turns into a single block repeated, and CSV files.
// With fresh secrets each time, none of them is taken for the recorder's, and the recording works.
TEST_P(StrangersTest, FilesOfOthersWithNamesOfTheSeriesStayAsTheyAre) {
    // The typed 5 makes the shift 64 bits wide; as an int it would overflow. The result,
    // 2684354560 bytes, is also more than a signed 32-bit size can express.
    constexpr uintmax_t kHuge = uintmax_t{5} << 29;  // 2.5 GiB, on no disk space
    std::string repetitiveCsv;
    while (repetitiveCsv.size() < 4096) {
        // The text has 16 bytes, 7 in the first line and 9 in the second, so 256 rounds give
        // exactly 4096.
        repetitiveCsv += "sep=;\r\n1;2;3;4\r\n";  // one block
    }
    const std::pair<const char*, std::string> strangers[] = {
        {"Log_1.csv", std::string(4096, '\0')},
        {"Log_2.csv", std::string(4096, ' ')},
        {"Log_3.csv", std::string(4096, '\xff')},
        {"Log_4.csv", repetitiveCsv},
        {"Log_5.csv", "sep=;\r\nTheirs\r\n\r\n\r\nTimestamp;level;\r\n05:04:03;1,5;\r\n"},
    };
    for (int attempt = 1; attempt <= 4; ++attempt) {
        SCOPED_TRACE(attempt);
        const TemporaryDirectory directory;
        MirroredRig rig(steppedOptions(directory.path()));
        rig.config.Format.FileType = GetParam();
        // Off in attempts 1 and 3, on in 2 and 4, so each setting meets two sets of fresh secrets.
        rig.config.PowerFailSafe = attempt % 2 == 0;
        for (const auto& [name, content] : strangers) {
            writeFile(rig.files / name, content);
        }
        writeFile(rig.files / "Log_7.csv", "");
        // Growing an empty file leaves a hole that reads as zeros and takes up no blocks.
        std::filesystem::resize_file(rig.files / "Log_7.csv", kHuge);
        {
            // The limit holds for the recording only. It ends with this scope, before the checks
            // below read files back.
            const AddressSpaceLimit limit(uintmax_t{3} << 30);
            rig.enable();
            rig.start();
            rig.run(5);
            rig.stop();
        }
        EXPECT_EQ(rig.recorder.StatusID, 0);

        for (const auto& [name, content] : strangers) {
            EXPECT_EQ(readFile(rig.files / name), content) << name;
        }
        EXPECT_EQ(std::filesystem::file_size(rig.files / "Log_7.csv"), kHuge);
        std::vector<std::string> own = filesIn(rig.files);
        // Leaves the files that the recorder made itself. The projection compares just the names
        // of the strangers, not their contents.
        std::erase_if(own, [&](const std::string& name) {
            return name == "Log_7.csv" ||
                   std::ranges::count(strangers, name, [](auto& it) { return it.first; }) > 0;
        });
        // PDF rows are looked up on the whole device by file type, which passes over the CSV
        // strangers. For CSV only the recorder's own files may be read, or the rows of others
        // would be counted too. Five cycles must give five rows.
        const std::vector<int> rows = GetParam() == vnDATA_FILE_TYPE_PDF
                                          ? countersOnDevice(rig.files, vnDATA_FILE_TYPE_PDF)
                                          : rig.countersIn(own);
        EXPECT_EQ(rows.size(), 5U) << testing::PrintToString(own);
    }
}

INSTANTIATE_TEST_SUITE_P(Both, StrangersTest, bothFileTypes(), fileTypeName);

class UnterminatedTextsTest : public testing::TestWithParam<VnDataFileTypeEnum> {};

// A program may fill every STRING input to its last byte, the one of its terminator included. Each
// such text given by reference lies in a buffer of its own, a STRING of as many characters as its
// block reads, and each structure with texts at its end too, so that the address sanitizer sees any
// read past them.
TEST_P(UnterminatedTextsTest, EveryStringInputIsReadNoFurtherThanItsBlockReadsIt) {
    std::deque<std::vector<char>> buffers;
    const auto text = [&](size_t characters, char letter) {
        // One byte more than the characters, and no terminator: text(20, 'u') gives 21 letters, as
        // a full STRING of 20 would hold. The deque keeps each buffer in place while more are
        // added, so earlier pointers stay valid.
        return buffers.emplace_back(characters + 1, letter).data();
    };
    // The field comes by reference, so sizeof gives the whole array and the terminator's byte is
    // overwritten as well.
    const auto fill = [](auto& field, char letter) { memset(field, letter, sizeof field); };

    // All that the blocks refer to outlives them.
    const auto header = std::make_unique<VnDataRecorderHeaderType>();
    const auto copy = std::make_unique<VnDataRecorderConfigType>();
    const auto tableScreen = std::make_unique<VnDataTableUIConnectType>();
    const auto statisticsScreen = std::make_unique<VnDataStatisticsUIConnectType>();
    LREAL level = 1.5;
    const TemporaryDirectory directory;
    MirroredRig rig(steppedOptions(directory.path()));

    // The device is declared with 50 letters while the input holds 51. A block that took the last
    // one too would look for a device that does not exist.
    const std::string device(50, 'D');
    const fs::path files = rig.controller.addFileDevice(device);
    rig.recorder.DeviceName = text(device.size(), 'D');
    fill(header->Name, 'N');
    fill(header->Description, 'E');
    rig.recorder.Header = header.get();

    rig.controller.declare(std::string(100, 'p'), &level, IecTypeEnum::Lreal);
    // Covers the registration added here and the first one of the rig. One that already names a
    // variable keeps that name; a null name becomes the long one declared above. Unit and
    // description are replaced in both.
    for (struct VnDataRegPar* block : {&rig.add(nullptr), &rig.registrations.front()}) {
        block->PVName = block->PVName == nullptr ? text(100, 'p') : block->PVName;
        block->Unit = text(20, 'u');
        block->Description = text(50, 'd');
    }
    struct VnDataRegParLimits& limited = rig.addLimited(nullptr, 0, 1);
    limited.PVName = text(100, 'p');
    limited.Unit = text(20, 'u');
    limited.Description = text(50, 'd');

    VnDataRecorderConfigType& config = rig.config;
    config.Format.FileType = GetParam();
    config.SaveInterval = 2000;
    fill(config.FileNamePattern, 'L');
    fill(config.TimeStampPattern, 'T');
    fill(config.ColumnSeparator, ';');
    fill(config.DecimalMark, ',');
    fill(config.Format.Language, 'l');
    fill(config.Format.OwnerPassword, 'o');
    fill(config.Format.UserPassword, 'w');
    fill(config.Format.Header.Title, 'H');
    fill(config.Format.Header.Icon, 'I');
    for (auto& row : config.Format.Header.Row) {
        fill(row.Text, 'R');
    }
    config.Format.Header.Type = vnDATA_HEADER_USER_DEFINED;
    fill(config.UnitDefinition.MeasurementSystem, 'm');
    *copy = config;
    // The copy is taken after all fields are filled. The configuration block works on it from here
    // on, while the recorder keeps to rig.config.
    rig.controller.declare("unterminated", copy.get(), host::PvType::recorderConfiguration());
    rig.configuration.Configuration = copy.get();

    *tableScreen = rig.tableScreen;
    *statisticsScreen = rig.statisticsScreen;
    // The screens are copied from the rig first and filled afterwards, as the copy would overwrite
    // the language again.
    fill(tableScreen->Language, 'e');
    fill(statisticsScreen->Language, 'e');
    rig.table.UIConnect = tableScreen.get();
    rig.statistics.UIConnect = statisticsScreen.get();
    rig.table.Enable = rig.statistics.Enable = rig.configuration.Enable = true;

    rig.enable();
    // The save makes the configuration block read every text of the record, and has to finish
    // before the recording begins.
    rig.pulse(rig.configuration.Save);
    ASSERT_TRUE(rig.runUntil([&] { return !rig.configuration.CommandBusy; }));
    const Outcome outcome = recordOnce(rig, 250);
    ASSERT_TRUE(outcome.ended);
    EXPECT_TRUE(outcome.showed || !filesIn(files).empty());
    std::string answers;
    for (const char* instance : {"Line", "Line_unterminated", "Line.VnDataRecorderTableUIAdapter",
                                 "Line.VnDataStatisticsUIAdapter"}) {
        // The answers are joined into one text, so the checks below hold whichever instance shows
        // the value.
        answers += rig.controller.faceplate(instance, "FBcyclic");
    }
    // The quotes on both sides pin the length: a 51st letter would stand where the closing quote
    // is expected. The same goes for the header row with its 100 letters.
    EXPECT_THAT(answers, testing::HasSubstr('"' + device + '"'));
    EXPECT_THAT(answers, testing::HasSubstr('"' + std::string(100, 'R') + '"'));
    // The rig's first registration, the one added without limits and the one with limits.
    EXPECT_EQ(rig.recorder.Info.RegisteredPVCount, 3);
    EXPECT_EQ(rig.configuration.StatusID, 0);
    EXPECT_TRUE(rig.configuration.Active);
}

INSTANTIATE_TEST_SUITE_P(Both, UnterminatedTextsTest, bothFileTypes(), fileTypeName);

}  // namespace
}  // namespace test
