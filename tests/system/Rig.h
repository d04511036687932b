#pragma once

#include <gmock/gmock.h>

#include <deque>
#include <functional>

#include "host/os/System.h"
#include "host/services/Alarms.h"
#include "host/services/ConfigService.h"
#include "host/services/Diagnostics.h"
#include "host/services/Services.h"
#include "tests/support/HostTest.h"

namespace test {

using Rows = std::vector<std::vector<std::string>>;

// A control program on the loaded module, with all six blocks on the link "Line". They start out
// disabled. The DINT "counter" counts the cycles, and `config` starts out with the file name
// Log.csv and ten files.
class Rig {
public:
    static constexpr const char* kLink = "Line";

    explicit Rig(const host::Options& options);
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    // Disables the blocks, without saving.
    ~Rig();

    // One cycle.
    void call();

    // Cycles, each followed by all the background work that it has posted.
    void run(int cycles = 1);
    testing::AssertionResult runUntil(const std::function<bool()>& condition,
                                      int mostCycles = 1000);

    // One cycle with the input TRUE and one with it FALSE.
    void pulse(BOOL& input);

    // Add an enabled registration block.
    struct VnDataRegPar& add(const char* name, const char* unit = nullptr,
                             const char* description = nullptr);
    struct VnDataRegParLimits& addLimited(const char* name, double lower, double upper);

    // Stores `config`, enables the recorder, and runs until all blocks have settled.
    void enable();
    void disable();

    // start() runs the cycle of the rising edge, in which nothing is sampled; stop() runs until the
    // last save has ended, well or not.
    void start();
    void stop();

    // The data lines of a CSV file, cell by cell.
    Rows rowsOf(const std::string& file) const;

    // The second cell of each data line, over these CSV files.
    std::vector<int> countersIn(const std::vector<std::string>& names) const;

    host::Faults& faults() { return controller.system().faults(); }
    host::Diagnostics& events() { return controller.services().diagnostics(); }
    host::AlarmState alarm(const char* name) {
        return controller.services().alarms().state(kLink, name);
    }

    host::Controller controller;
    std::filesystem::path files = controller.addFileDevice("Disk");
    VnComIdentType link = controller.link(kLink);
    VnDataRecorderConfigType config = VnDataRecorderConfigInitial();
    VnDataRecorderHeaderType header{"Press 4", "Night shift"};
    VnDataTableUIConnectType tableScreen = VnDataTableUIConnectInitial();
    VnDataStatisticsUIConnectType statisticsScreen{};
    DINT counter = 0;

    struct VnDataRecorder recorder {};
    struct VnDataRecorderConfig configuration {};
    struct VnDataTableUI table {};
    struct VnDataStatisticsUI statistics {};
    std::deque<struct VnDataRegPar> registrations;
    std::deque<struct VnDataRegParLimits> limits;

    // Runs in each cycle, after the counter has moved on and before the blocks.
    std::function<void()> process = [] {};
};

// The numbers from `first` to `last`.
std::vector<int> sequence(int first, int last);

// A rig with simulated time, a 10 ms task and a stepped background.
class RigTest : public testing::Test, protected TemporaryDirectory, protected Rig {
protected:
    RigTest() : Rig(steppedOptions(path())) {}
};

}  // namespace test
