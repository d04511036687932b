// Changes at restarts: each life of a child process records with a file type, a power-fail-safe
// buffer or none, a ring or a finite set of files, and one of several sets of columns, chosen at
// random, and is killed at a random moment, also while it starts. Whatever changed, every accepted
// row ends in a CSV file or a document, whole, under headings that are its own or say that its
// columns are those of an earlier recording; no intermediate file is left; and the rows that the
// recorder drops by design, those that wait in its buffer for columns that are not registered at a
// start, are counted by its events.

#include <random>
#include <regex>
#include <set>

#include "tests/system/Lives.h"

namespace test {
namespace {

namespace fs = std::filesystem;

constexpr DINT kCountersPerLife = 100000;
constexpr DINT kExtra = 5;

// The same PVs, one more, fewer, one more in the middle, reordered.
const std::vector<std::vector<const char*>> kColumnSets = {
    {"counter", "mirror"},          {"counter", "mirror", "extra"}, {"counter"},
    {"counter", "extra", "mirror"}, {"mirror", "counter"},
};

struct Life {
    VnDataFileTypeEnum type;
    bool powerFailSafe;
    bool overwrite;
    size_t columns;
    Cut cut;
};

struct ChangingRig : MirroredRig {
    ChangingRig(const fs::path& directory, const Life& life)
        : MirroredRig(steppedOptions(directory)) {
        controller.declare("extra", &extra, IecTypeEnum::Dint);
        registrations.clear();
        for (const char* name : kColumnSets[life.columns]) {
            add(name);
        }
        config.Format.FileType = life.type;
        config.PowerFailSafe = life.powerFailSafe;
        config.OverwriteOldestFile = life.overwrite;
        config.SaveInterval = 2000;
        config.MaxFileSize = 4;
        config.MaxNumberOfFiles = 10000;
    }

    DINT extra = kExtra;
};

// What the files on the device hold.
struct Found {
    std::vector<std::vector<int>> files;         // the counters of each file, in its order
    std::map<long, std::vector<int>> documents;  // the same, by the number of the document
    int underEarlierHeadings = 0;
    std::vector<std::string> problems;
};

// The counter of a row by its headings, or the largest value when they are numbered only.
void takeRow(const std::vector<std::string>& headings, const std::vector<std::string>& cells,
             std::vector<int>& counters, Found& found, const std::string& where) {
    const bool isEarlier = headings.size() > 1 && headings[1] == "Earlier";
    std::map<std::string, long> values;
    long largest = LONG_MIN;
    bool isWhole =
        cells.size() >= 2 && cells[0] == "at" && (isEarlier || cells.size() == headings.size());
    for (size_t i = 1; isWhole && i < cells.size(); ++i) {
        char* end = nullptr;
        const long value = std::strtol(cells[i].c_str(), &end, 10);
        isWhole = !cells[i].empty() && *end == '\0';
        largest = std::max(largest, value);
        if (!isEarlier) {
            values[headings[i]] = value;
        }
    }
    if (isWhole && !isEarlier) {
        isWhole = values.contains("counter") &&
                  (!values.contains("mirror") || values["mirror"] == -values["counter"]) &&
                  (!values.contains("extra") || values["extra"] == kExtra);
        largest = values["counter"];
    }
    if (!isWhole) {
        std::string text;
        for (const auto& cell : cells) {
            text += '[' + cell + ']';
        }
        text += " under";
        for (const auto& cell : headings) {
            text += '[' + cell + ']';
        }
        found.problems.push_back(where + ": a row that is torn or under other headings: " + text);
        return;
    }
    found.underEarlierHeadings += isEarlier ? 1 : 0;
    counters.push_back(static_cast<int>(largest));
}

std::vector<std::string> split(const std::string& line, char separator) {
    std::vector<std::string> cells;
    std::istringstream words(line);
    for (std::string cell;
         separator == ' ' ? bool(words >> cell) : bool(std::getline(words, cell, separator));) {
        cells.push_back(cell);
    }
    return cells;
}

void readCsv(const fs::path& file, Found& found) {
    std::istringstream lines(readFile(file));
    std::vector<std::string> headings;
    std::vector<int>& counters = found.files.emplace_back();
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        if (++number < 5) {
            continue;
        }
        if (line.size() < 2 || line.substr(line.size() - 2) != ";\r") {
            found.problems.push_back(file.filename().string() + ": a torn line: " + line);
            continue;
        }
        const std::vector<std::string> cells = split(line.substr(0, line.size() - 2), ';');
        if (number == 5) {
            headings = cells;
        } else {
            std::vector<std::string> row = cells;
            takeRow(headings, row, counters, found, file.filename().string());
        }
    }
}

void readPdf(const fs::path& file, Found& found) {
    if (fs::file_size(file) == 0) {
        return;
    }
    const CommandResult text = runCommand("pdftotext -layout '" + file.string() + "' -");
    if (text.exitCode != 0) {
        found.problems.push_back(file.filename().string() + ": " + text.output);
        return;
    }
    std::istringstream lines(text.output);
    std::vector<std::string> headings;
    std::vector<int> counters;
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> cells = split(line, ' ');
        if (!cells.empty() && cells[0] == "Timestamp") {
            headings = cells;
        } else if (!cells.empty() && cells[0] == "at") {
            takeRow(headings, cells, counters, found, file.filename().string());
        }
    }
    std::smatch parts;
    const std::string name = file.filename().string();
    std::regex_match(name, parts, std::regex(R"(Log(_([0-9]+))?\.pdf)"));
    found.documents[parts[2].matched ? std::stol(parts[2]) : 0] = counters;
    found.files.push_back(std::move(counters));
}

Found readDevice(const fs::path& files) {
    static const std::regex kOwn(R"(Log(_[0-9]+)?\.(csv|pdf))");
    Found found;
    for (const std::string& name : filesIn(files)) {
        if (!std::regex_match(name, kOwn)) {
            found.problems.push_back("a file of another pattern: " + name);
        } else if (name.ends_with(".pdf")) {
            readPdf(files / name, found);
        } else if (readFile(files / name).starts_with("sep=")) {
            readCsv(files / name, found);
        } else {
            found.problems.push_back("an intermediate file is left: " + name);
        }
    }
    return found;
}

// The rows that the recorder's events say it dropped by design.
int droppedByDesign(const fs::path& directory) {
    static const std::regex kDropped(R"(SurvivingRowsDropped.*: -, ([0-9]+))");
    int dropped = 0;
    std::istringstream lines(readFile(directory / "events.log"));
    for (std::string line; std::getline(lines, line);) {
        std::smatch parts;
        if (std::regex_search(line, parts, kDropped)) {
            dropped += std::stoi(parts[1]);
        }
    }
    return dropped;
}

class RestartChangeTest : public testing::Test, protected Lives {
protected:
    testing::AssertionResult liveOnce(const Life& life, DINT firstCounter) {
        const auto live = [&](int pipe) {
            recordInRounds(*new ChangingRig(directory.path(), life), life.cut, firstCounter, pipe);
        };
        return runLife(live, life.cut, life.powerFailSafe);
    }

    TemporaryDirectory directory;
};

TEST_F(RestartChangeTest, EveryAcceptedRowReachesAFileUnderItsOwnHeadingsWhateverChanged) {
    const Sweep sweep(150);
    std::minstd_rand random(sweep.seed());
    const auto upTo = [&](int most) { return static_cast<int>(random() % most) + 1; };

    int lives = 0;
    for (int step = 1; step <= sweep.steps() && !sweep.timeIsUp(); ++step) {
        const int cut = upTo(4);  // while it starts, at a random call, after samples, or not
        const Life life{upTo(2) == 1 ? vnDATA_FILE_TYPE_CSV : vnDATA_FILE_TYPE_PDF,
                        upTo(3) > 1,
                        upTo(2) == 1,
                        static_cast<size_t>(upTo(static_cast<int>(kColumnSets.size())) - 1),
                        {cut == 1   ? static_cast<uint64_t>(upTo(40))
                         : cut == 2 ? static_cast<uint64_t>(upTo(300))
                                    : 0,
                         cut == 3 ? upTo(600) : 0, upTo(500)}};
        ASSERT_TRUE(liveOnce(life, step * kCountersPerLife))
            << "in life " << step << "; repeat with " << sweep.repeat();
        ++lives;
    }

    // A last life, that of the first, makes documents of all that waits.
    ChangingRig rig(directory.path(), {vnDATA_FILE_TYPE_PDF, true, false, 0, {}});
    rig.enable();
    rig.start();
    rig.counter = (lives + 1) * kCountersPerLife;
    for (int cycle = 0; cycle < 3; ++cycle) {
        rig.run();
        accepted.push_back(rig.counter);
    }
    rig.stop();
    EXPECT_EQ(rig.recorder.StatusID, 0);

    const Found found = readDevice(rig.files);
    EXPECT_THAT(found.problems, testing::IsEmpty()) << "repeat with " << sweep.repeat();
    // Documents are never deleted here, so their numbers follow the order in which they were made.
    std::vector<int> documented;
    for (const auto& [number, counters] : found.documents) {
        documented.insert(documented.end(), counters.begin(), counters.end());
    }
    EXPECT_EQ(checkRows(documented, {}, cuts, INT_MAX), "") << "repeat with " << sweep.repeat();
    std::vector<int> all;
    for (const auto& file : found.files) {
        EXPECT_EQ(checkRows(file, {}, cuts, INT_MAX), "") << "repeat with " << sweep.repeat();
        all.insert(all.end(), file.begin(), file.end());
    }
    const std::set<int> present(all.begin(), all.end());
    const std::set<int> confirmed(accepted.begin(), accepted.end());
    const auto missing =
        std::ranges::count_if(confirmed, [&](int counter) { return !present.contains(counter); });
    const auto unasked =
        std::ranges::count_if(present, [&](int counter) { return !confirmed.contains(counter); });
    const int dropped = droppedByDesign(directory.path());
    std::cout << lives << " lives, " << cuts << " cut, " << accepted.size() << " accepted samples, "
              << present.size() << " rows, " << found.underEarlierHeadings
              << " of them under numbered headings, " << dropped << " dropped by design, "
              << unasked << " not confirmed\n";
    EXPECT_LE(missing, dropped) << "repeat with " << sweep.repeat();
    EXPECT_LE(unasked, unconfirmed + cuts) << "repeat with " << sweep.repeat();
}

}  // namespace
}  // namespace test
