/*
 * Sets up a controller with one recorder and its companion blocks, all on one link, and drives
 * them cycle by cycle for the system tests. A test changes inputs or variables and then runs
 * cycles; the helpers for enabling, starting and stopping are built on run(), which also finishes
 * background work, while call() leaves it pending. Files are read back once stop() has waited for
 * the recorder.
 */
#include "tests/system/Rig.h"

#include <numeric>

namespace test {

Rig::Rig(const host::Options& options) : controller(options) {
    controller.load(VNDATA_MODULE);
    controller.declare("counter", &counter, IecTypeEnum::Dint);
    controller.declare("config", &config, host::PvType::recorderConfiguration());
    strcpy(config.FileNamePattern, "Log.csv");
    config.MaxNumberOfFiles = 10;

    recorder.VnLink = configuration.VnLink = table.VnLink = statistics.VnLink = &link;
    recorder.Header = &header;
    recorder.DeviceName = "Disk";
    recorder.SamplingTime = 10;
    configuration.Configuration = &config;
    table.UISetup = VnDataTableUISetupInitial();
    table.UIConnect = &tableScreen;
    statistics.UISetup = VnDataStatisticsUISetupInitial();
    statistics.UIConnect = &statisticsScreen;
}

Rig::~Rig() {
    faults().clear();
    faults().beforeCall(nullptr);
    // The function may refer to variables of a test body that has ended, so it is replaced before
    // the cycles below.
    process = [] {};
    recorder.Enable = configuration.Enable = table.Enable = statistics.Enable = false;
    for (auto& block : registrations) {
        block.Enable = false;
    }
    for (auto& block : limits) {
        block.Enable = false;
    }
    // A disabled block has to be called to notice it, and this must happen while the variables it
    // points to still exist.
    run(4);
}

void Rig::call() {
    controller.cycle([this] {
        // Gives each cycle its own value, so a recorded row tells which cycle it came from.
        ++counter;
        process();
        VnDataRecorderConfig(&configuration);
        VnDataRecorder(&recorder);
        for (auto& block : registrations) {
            VnDataRegPar(&block);
        }
        for (auto& block : limits) {
            VnDataRegParLimits(&block);
        }
        VnDataTableUI(&table);
        VnDataStatisticsUI(&statistics);
    });
}

void Rig::run(int cycles) {
    for (int i = 0; i < cycles; ++i) {
        call();
        controller.finishBackground();
    }
}

testing::AssertionResult Rig::runUntil(const std::function<bool()>& condition, int mostCycles) {
    // The condition is tested before the first cycle and again after the last, so it must have no
    // side effects.
    for (int i = 0; i < mostCycles && !condition(); ++i) {
        run();
    }
    return condition() ? testing::AssertionSuccess()
                       : testing::AssertionFailure()
                             << "not within " << mostCycles << " cycles; the recorder shows 0x"
                             << std::hex << recorder.StatusID;
}

void Rig::pulse(BOOL& input) {
    input = true;
    run();
    input = false;
    run();
}

struct VnDataRegPar& Rig::add(const char* name, const char* unit, const char* description) {
    // Tests keep this reference over later additions, so the container must not move its elements
    // when it grows.
    auto& block = registrations.emplace_back();
    block.VnLink = &link;
    block.PVName = name;
    block.Unit = unit;
    block.Description = description;
    block.Enable = true;
    return block;
}

struct VnDataRegParLimits& Rig::addLimited(const char* name, double lower, double upper) {
    auto& block = limits.emplace_back();
    block.VnLink = &link;
    block.PVName = name;
    block.LowerLimit = lower;
    block.UpperLimit = upper;
    block.Enable = true;
    return block;
}

void Rig::enable() {
    // Stored before the recorder is enabled; a later change to config is not stored by this call.
    controller.services().configuration().store(kLink, config);
    recorder.Enable = true;
    run(3);
}

void Rig::disable() {
    recorder.Enable = false;
    EXPECT_TRUE(runUntil([this] { return !recorder.Active; }));
}

void Rig::start() {
    recorder.Record = true;
    run();
}

void Rig::stop() {
    recorder.Record = false;
    // Lets the recorder see Record fall; if it was not recording, the wait below might otherwise
    // end without any cycle.
    run();
    EXPECT_TRUE(runUntil([this] { return !recorder.Recording && !recorder.CommandBusy; }));
}

Rows Rig::rowsOf(const std::string& file) const {
    constexpr int kHeadingLines = 5;
    Rows rows;
    std::istringstream lines(readFile(files / file));
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        if (++number > kHeadingLines) {
            EXPECT_THAT(line, testing::EndsWith(";\r")) << file << ':' << number;
            // Only the \r is cut. The last semicolon ends a cell and opens no empty one: "a;;b;"
            // gives "a", "" and "b".
            std::istringstream cells(line.substr(0, line.size() - 1));
            rows.emplace_back();
            for (std::string cell; std::getline(cells, cell, ';');) {
                rows.back().push_back(cell);
            }
        }
    }
    return rows;
}

std::vector<int> Rig::countersIn(const std::vector<std::string>& names) const {
    std::vector<int> counters;
    for (const std::string& name : names) {
        for (const auto& row : rowsOf(name)) {
            // Cell 0 is the timestamp, so counter must be the first PV registered.
            counters.push_back(std::stoi(row.at(1)));
        }
    }
    return counters;
}

std::vector<int> sequence(int first, int last) {
    // Both ends count: 3 to 6 gives four numbers. The least valid last is first - 1, which gives
    // none.
    std::vector<int> numbers(last - first + 1);
    std::iota(numbers.begin(), numbers.end(), first);
    return numbers;
}

}  // namespace test
