#pragma once

#include <atomic>
#include <filesystem>

#include "host/Options.h"
#include "host/os/Clocks.h"
#include "host/os/DataObjects.h"
#include "host/os/Faults.h"
#include "host/os/Files.h"
#include "host/os/Journal.h"
#include "host/os/Logbooks.h"
#include "host/os/Memory.h"
#include "host/os/Settings.h"
#include "host/os/Variables.h"

namespace host {

// What lies behind the operating system's calls. A process has one at a time, and no call may be
// under way while it ends. Without one, the heaps, critical sections, calendar and IEC texts work
// and the other calls fail.
class System {
public:
    // Throws std::runtime_error with a line for the user.
    explicit System(const Options& options);
    System(const System&) = delete;
    System& operator=(const System&) = delete;
    ~System();

    // Null when there is none.
    static System* current() { return current_.load(std::memory_order_acquire); }

    const std::filesystem::path& directory() const { return directory_; }
    uint8_t bootReason() const { return bootReason_; }

    bool serviceMode() const { return serviceMode_; }
    void setServiceMode(bool on) { serviceMode_ = on; }

    // In real time, sleeps until the next cycle is due.
    void awaitCycle() { clocks_.awaitCycle(); }

    // Between these two the calling thread is the cyclic task. The first moves the clocks on.
    void beginCycle();
    void endCycle();
    static bool inCycle();

    Clocks& clocks() { return clocks_; }
    Journal& journal() { return journal_; }
    Logbooks& logbooks() { return logbooks_; }
    Faults& faults() { return faults_; }
    Files& files() { return files_; }
    DataObjects& dataObjects() { return dataObjects_; }
    Variables& variables() { return variables_; }
    Settings& settings() { return settings_; }
    Memory& memory() { return Memory::instance(); }

private:
    static inline std::atomic<System*> current_ = nullptr;

    std::filesystem::path directory_;
    Clocks clocks_;
    uint8_t bootReason_;
    std::atomic<bool> serviceMode_ = false;
    Journal journal_;
    Logbooks logbooks_;
    Faults faults_;
    Files files_;
    DataObjects dataObjects_;
    Variables variables_;
    Settings settings_;
};

}  // namespace host
