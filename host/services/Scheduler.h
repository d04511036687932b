#pragma once

#include <llvm/ADT/STLFunctionalExtras.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "host/Options.h"
#include "host/services/FairLock.h"
#include "platform/ComService.h"

namespace host {

class Journal;

struct Job {
    vorn::IFunction* function;
    vorn::IAsyncResult* result;  // may be null
    bool owned;
    bool repeats;  // Code::kCallAgain earns it another turn

    // Deletes an owned function.
    void dispose() const;
};

// Decides what runs when: jobs one at a time in the order posted, beside the cycles, and short
// sections while neither a cycle nor another job runs.
class Scheduler {
public:
    Scheduler(Background background, Journal& journal);
    ~Scheduler();

    // For any thread; it waits for no job.
    void post(const Job& job);

    // Waits for sections only. A stepped job may call it.
    void runCycle(llvm::function_ref<void()> cycle);

    // Runs `section` while no cycle and no other job runs. Sections nest. Called from within a
    // cycle, which cannot wait for its own end, it runs the section at once.
    void betweenCycles(llvm::function_ref<void()> section);

    // Gives each waiting job one turn in the calling thread. Does nothing within a cycle.
    void runWaiting();

    // Gives the first waiting job one turn in the calling thread; false when there is none.
    bool step();

    // Returns when no job is left but those that keep asking for another turn. Not within a cycle.
    void finish();

    // As finish(), and then aborts those.
    void drain();

    // Jobs that wait for a turn.
    size_t waiting() const;

    // Whether a job is having its turn.
    bool isWorking() const;

    // The next job to begin is aborted instead.
    void abortNext();

private:
    struct Entry {
        Job job;
        uint64_t place;
        bool begun = false;
        bool aborted = false;
    };

    static constexpr uint64_t kAnyPlace = UINT64_MAX;

    void work();
    bool awaitWork();
    bool runTurn(uint64_t beforePlace);
    std::optional<Entry> take(uint64_t beforePlace);
    vorn::Status execute(const Entry& entry);
    void endTurn(const std::optional<Job>& again);
    bool stalled() const;
    bool settled() const;

    Journal& journal_;

    // Whoever needs both takes them in this order.
    FairLock jobLock_;
    FairLock cycleLock_;
    unsigned nesting_ = 0;  // of runWaiting(), under jobLock_

    mutable std::mutex mutex_;
    std::condition_variable workArrived_;
    std::condition_variable turnEnded_;
    std::deque<Entry> queue_;
    uint64_t nextPlace_ = 0;
    unsigned running_ = 0;
    size_t fruitlessTurns_ = 0;  // since a job last came or went
    bool abortsNext_ = false;
    bool stopping_ = false;

    std::thread thread_;
};

}  // namespace host
