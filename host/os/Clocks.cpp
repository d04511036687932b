/*
 * Keeps two kinds of time: the cycle time that has passed, which stands still within a cycle, and
 * the local date and time. The cyclic task calls awaitCycle() to sleep until a cycle is due and
 * advance() to count it, together with cycles lost to an overrun. In simulated time nothing sleeps
 * and the date follows the counted cycles; in real time it comes from the system clock plus a
 * stored offset from UTC.
 */
#include "host/os/Clocks.h"

#include <ctime>
#include <limits>
#include <stdexcept>
#include <thread>
#include <utility>

#include "host/os/Calendar.h"
#include "host/os/Call.h"

namespace chrono = std::chrono;

namespace host {

Clocks::Clocks(const Options& options)
    : cycleTime_(options.cycleTime),
      simulatedStart_(options.time == Time::Simulated
                          ? std::optional(chrono::seconds(options.simulatedStart))
                          : std::nullopt) {
    if (cycleTime_.count() < 0 || cycleTime_.count() > std::numeric_limits<uint32_t>::max()) {
        throw std::runtime_error("the cycle time must lie between 0 and 71 minutes");
    }
    if (!simulatedStart_) {
        // localtime_r need not read the time zone setting itself, so it is read once here.
        tzset();
        followTimeZone();
    }
}

void Clocks::awaitCycle() {
    if (simulatedStart_) {
        return;
    }
    if (due_ && cycleTime_.count() != 0) {
        *due_ += cycleTime_;
        std::this_thread::sleep_until(*due_);
        // With a cycle of 10 ms that was due at 100 ms, waking at 125 ms misses 2 cycles. The due
        // time moves to 120 ms, so the next cycle is due at 130 ms and the original beat is kept.
        const int64_t missed = (chrono::steady_clock::now() - *due_) / cycleTime_;
        *due_ += missed * cycleTime_;
        missedCycles_ += missed;
    } else {
        // The first cycle starts the beat. A cycle time of 0 also comes here each time, which
        // keeps the division above from dividing by 0.
        due_ = chrono::steady_clock::now();
    }
    followTimeZone();
}

void Clocks::advance() {
    // After 2 missed cycles this adds 3, and the exchange makes sure that they are counted once.
    const int64_t cycles = 1 + std::exchange(missedCycles_, 0);
    // A separate load and store are enough, since only the cyclic task writes.
    elapsed_.store(elapsed() + cycles * cycleTime_, std::memory_order_relaxed);
}

// The functions that a running block calls in every cycle are kept together, as in the module.
[[gnu::hot]] DTStructure Clocks::localTime() const {
    const chrono::microseconds now =
        simulatedStart_ ? *simulatedStart_ + elapsed()
                        : chrono::duration_cast<chrono::microseconds>(
                              chrono::system_clock::now().time_since_epoch() + utcOffset());
    const auto seconds = chrono::duration_cast<chrono::seconds>(now);
    return toCalendar(seconds.count(), (now - seconds).count());
}

// Asking the C library takes a lock, so it is done between cycles, and only when a new minute has
// begun: no zone changes its offset at any other moment.
void Clocks::followTimeZone() {
    const auto minute = chrono::floor<chrono::minutes>(chrono::system_clock::now());
    if (std::exchange(offsetReadAt_, minute) == minute) {
        return;
    }
    const time_t now = chrono::system_clock::to_time_t(minute);
    tm local{};
    localtime_r(&now, &local);
    utcOffset_.store(local.tm_gmtoff, std::memory_order_relaxed);
}

}  // namespace host

[[gnu::hot]] uint32_t clock_ms() {
    host::System* system = host::System::current();
    if (system == nullptr) {
        return 0;
    }
    // The result wraps to 0 after about 49.7 days, so compare times by unsigned difference.
    return chrono::duration_cast<chrono::milliseconds>(system->clocks().elapsed()).count();
}

uint32_t RtkReadUsecCounter() {
    const auto now = chrono::steady_clock::now().time_since_epoch();
    // Reads the real steady clock, even in simulated time, and wraps after about 71.6 minutes.
    return chrono::duration_cast<chrono::microseconds>(now).count();
}

[[gnu::hot]] void DTStructureGetTime(GetTimeCall* call) {
    if (host::System* system = host::accept(*call)) {
        *call->time = system->clocks().localTime();
    }
}
