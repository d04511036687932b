/*
 * Sets the length of a sweep from environment variables, reads the counters back from the CSV or
 * PDF files on a device, and judges them against the accepted samples. MirroredRig fixes the form
 * of a row as "at", counter and negated counter, and takeRow relies on exactly that form, so the
 * two must change together. countersOnDevice sorts the files by number and lets csvRows or pdfRows
 * append to one vector; a torn row becomes a test failure and is left out, while the reading goes
 * on. checkRows then needs only that vector and the accepted samples.
 */
#include "tests/system/Sweep.h"

#include <algorithm>
#include <climits>
#include <map>
#include <regex>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace test {
namespace {

namespace fs = std::filesystem;

// The deliverables run under an emulator, many times slower, and the sanitizers slow a run too.
#if defined(__i386__) || defined(__arm__)
constexpr bool kEmulated = true;
constexpr int kSlowness = 10;
#elif defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kEmulated = false;
constexpr int kSlowness = 3;
#else
constexpr bool kEmulated = false;
constexpr int kSlowness = 1;
#endif
constexpr auto kEmulatedTime = std::chrono::seconds(60);

// Text that does not begin with a number reads as 0: as a scale it ends in a sweep of one step,
// and as VNDATA_SWEEP_ONLY it selects no step.
double number(const char* variable, double otherwise) {
    const char* text = std::getenv(variable);
    return text != nullptr && *text != '\0' ? std::strtod(text, nullptr) : otherwise;
}

// A row is the time stamp "at", the counter and its mirror.
bool takeRow(const std::vector<std::string>& cells, std::vector<int>& counters,
             std::string& problem) {
    // The count is tested first, so the indexing after it stays in range. Cells at, 12, -12 pass;
    // the digits-only test keeps std::stoi below from throwing on text that is no number.
    if (cells.size() != 3 || cells[0] != "at" || cells[2] != "-" + cells[1] || cells[1].empty() ||
        cells[1].find_first_not_of("0123456789") != std::string::npos) {
        std::ostringstream text;
        for (const auto& cell : cells) {
            text << '[' << cell << ']';
        }
        problem = "a torn row: " + text.str();
        return false;
    }
    counters.push_back(std::stoi(cells[1]));
    return true;
}

void csvRows(const fs::path& file, std::vector<int>& counters) {
    constexpr int kHeadingLines = 5;
    std::istringstream lines(readFile(file));
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        if (++number <= kHeadingLines) {
            continue;
        }
        std::vector<std::string> cells;
        std::string problem;
        // std::getline takes the \n and leaves the \r, so a whole line ends in ";\r". The length
        // test comes first because size() - 2 would wrap around on a shorter line and substr would
        // throw.
        if (line.size() < 2 || line.substr(line.size() - 2) != ";\r") {
            ADD_FAILURE() << file.filename() << ':' << number << ": a torn line: " << line;
            continue;
        }
        std::istringstream words(line.substr(0, line.size() - 2));
        for (std::string cell; std::getline(words, cell, ';');) {
            cells.push_back(cell);
        }
        if (!takeRow(cells, counters, problem)) {
            ADD_FAILURE() << file.filename() << ':' << number << ": " << problem;
        }
    }
}

// An empty document is what a device that fails for good may leave: it is swept at the next start.
void pdfRows(const fs::path& file, std::vector<int>& counters) {
    if (fs::file_size(file) == 0) {
        return;
    }
    const CommandResult text = runCommand("pdftotext -layout '" + file.string() + "' -");
    // ASSERT_EQ leaves only this function, which must return void for it; countersOnDevice goes on
    // with the next file.
    ASSERT_EQ(text.exitCode, 0) << file.filename() << ": " << text.output;
    std::istringstream lines(text.output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> cells;
        for (std::string word; words >> word;) {
            cells.push_back(word);
        }
        std::string problem;
        if (!cells.empty() && cells[0] == "at" && !takeRow(cells, counters, problem)) {
            ADD_FAILURE() << file.filename() << ": " << problem;
        }
    }
}

}  // namespace

// The product is cut to a whole number: 40 steps at scale 0.5 and slowness 3 give 6. The lower
// bound of 1 keeps a small scale from emptying the sweep.
Sweep::Sweep(int steps)
    : steps_(std::max(1, static_cast<int>(steps * number("VNDATA_SWEEP_SCALE", 1) / kSlowness))),
      seed_(static_cast<uint32_t>(number("VNDATA_SWEEP_SEED", 1))),
      only_(static_cast<int>(number("VNDATA_SWEEP_ONLY", 0))),
      deadline_(std::chrono::steady_clock::now() + kEmulatedTime) {}

bool Sweep::covers(int step) const {
    return only_ > 0 ? step == only_ : true;
}

bool Sweep::timeIsUp() const {
    return kEmulated && only_ == 0 && std::chrono::steady_clock::now() > deadline_;
}

// The scale is read from the environment again, since steps_ is already divided by kSlowness and
// would be divided twice in the next run.
std::string Sweep::repeat() const {
    return "VNDATA_SWEEP_SEED=" + std::to_string(seed_) +
           " VNDATA_SWEEP_SCALE=" + std::to_string(number("VNDATA_SWEEP_SCALE", 1));
}

std::string Sweep::repeat(int step) const {
    return "VNDATA_SWEEP_ONLY=" + std::to_string(step) +
           " VNDATA_SWEEP_SCALE=" + std::to_string(number("VNDATA_SWEEP_SCALE", 1));
}

// The order of the two add calls is the order of the cells that takeRow expects. The controller
// and the lambda keep pointers into this object, so it must stay where it was built.
MirroredRig::MirroredRig(const host::Options& options) : Rig(options) {
    controller.declare("mirror", &mirror, IecTypeEnum::Dint);
    strcpy(config.TimeStampPattern, "at");
    process = [this] { mirror = -counter; };
    add("counter");
    add("mirror");
}

std::vector<int> countersOnDevice(const fs::path& files, VnDataFileTypeEnum type) {
    const bool isPdf = type == vnDATA_FILE_TYPE_PDF;
    const std::regex own(isPdf ? R"(Log(_([0-9]+))?\.pdf)" : R"(Log(_([0-9]+))?\.csv)");
    // Keyed by number, as sorting by name would put Log_10 before Log_2; Log without a number
    // counts as 0.
    std::map<long, fs::path> ordered;
    for (const std::string& name : filesIn(files)) {
        std::smatch parts;
        if (std::regex_match(name, parts, own)) {
            ordered[parts[2].matched ? std::stol(parts[2]) : 0] = files / name;
        }
    }
    std::vector<int> counters;
    for (const auto& [number, file] : ordered) {
        isPdf ? pdfRows(file, counters) : csvRows(file, counters);
    }
    return counters;
}

// The name alone decides, so a finished file of a recorder that writes CSV is listed too.
std::vector<std::string> intermediateFiles(const fs::path& files) {
    static const std::regex kIntermediate(R"(Log(_[0-9]+)?\.csv)");
    std::vector<std::string> names = filesIn(files);
    std::erase_if(names,
                  [](const std::string& name) { return !std::regex_match(name, kIntermediate); });
    return names;
}

// For found 1 2 3 2 3 4, the second 2 opens a stretch, the second 3 continues it and 4 closes it:
// one repeat. For 1 3 2, the 2 was not seen before and is out of order.
std::string checkRows(const std::vector<int>& found, const std::vector<int>& accepted,
                      int repeatsAllowed, int unconfirmedAllowed) {
    std::unordered_map<int, size_t> place;  // in the order of first appearance
    int highest = INT_MIN;
    int repeats = 0;
    size_t repeating = SIZE_MAX;  // the place of the row just repeated
    for (size_t i = 0; i < found.size(); ++i) {
        const int counter = found[i];
        if (counter > highest) {
            place.emplace(counter, place.size());
            highest = counter;
            repeating = SIZE_MAX;
            continue;
        }
        const auto earlier = place.find(counter);
        if (earlier == place.end()) {
            return "row " + std::to_string(i) + ", counter " + std::to_string(counter) +
                   ", is out of order after " + std::to_string(highest);
        }
        // Without the SIZE_MAX test, repeating + 1 would wrap to 0, and a stretch that begins with
        // the very first row would not be counted.
        if (repeating == SIZE_MAX || earlier->second != repeating + 1) {
            ++repeats;
        }
        repeating = earlier->second;
    }
    if (repeats > repeatsAllowed) {
        return std::to_string(repeats) + " stretches of repeated rows, where at most " +
               std::to_string(repeatsAllowed) + " may be";
    }

    const std::unordered_set<int> confirmed(accepted.begin(), accepted.end());
    for (const int counter : accepted) {
        if (!place.contains(counter)) {
            return "the accepted sample " + std::to_string(counter) + " is missing";
        }
    }
    // place holds a counter once, so an unconfirmed row that was also repeated counts once here.
    const auto unconfirmed = std::ranges::count_if(
        place, [&](const auto& entry) { return !confirmed.contains(entry.first); });
    if (unconfirmed > unconfirmedAllowed) {
        return std::to_string(unconfirmed) + " rows were never accepted, where at most " +
               std::to_string(unconfirmedAllowed) + " may be";
    }
    return {};
}

}  // namespace test
