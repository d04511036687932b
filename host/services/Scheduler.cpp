/*
 * Gives queued jobs their turns, in a thread of its own or in the threads that call in, and keeps
 * cycles and sections apart. A turn goes from take() through execute() to endTurn(), which puts a
 * job that asks for more at the back of the queue. jobLock_ is held for the whole turn, whereas
 * mutex_ covers only the bookkeeping and is free while a job's function runs. A count of fruitless
 * turns tells when the remaining jobs are merely waiting.
 */
#include "host/services/Scheduler.h"

#include <stdexcept>
#include <utility>

#include "host/os/Journal.h"

namespace host {

namespace {

// After this many turns each in vain, the jobs are taken to wait for something else.
constexpr size_t kPatience = 20;
// The first is the worker's rest between rounds of jobs that keep asking in vain; the second
// limits how long an idle worker leaves the journal unflushed.
constexpr std::chrono::milliseconds kRetryPause{1};
constexpr std::chrono::milliseconds kFlushPause{100};

// Every block that is being disabled runs the other jobs from within its own. Beyond this depth
// they are left to the callers further out, so that thousands of blocks fit the stack.
constexpr unsigned kDeepestNesting = 16;

void report(vorn::IAsyncResult& result, vorn::Status status, bool aborted) {
    // Comes before the status, because an aborted job also carries a status other than 0.
    if (aborted) {
        result.aborted();
    } else if (status == 0) {
        result.completed();
    } else {
        result.failed(status);
    }
}

}  // namespace

void Job::dispose() const {
    if (owned) {
        delete function;
    }
}

Scheduler::Scheduler(Background background, Journal& journal) : journal_(journal) {
    if (background == Background::Thread) {
        thread_ = std::thread([this] { work(); });
    }
}

Scheduler::~Scheduler() {
    if (thread_.joinable()) {
        {
            const std::scoped_lock guard(mutex_);
            // Set under the mutex, so that the worker cannot miss it between testing its condition
            // and falling asleep.
            stopping_ = true;
        }
        workArrived_.notify_one();
        thread_.join();
    }
}

void Scheduler::post(const Job& job) {
    {
        const std::scoped_lock guard(mutex_);
        queue_.push_back({job, nextPlace_++});
        // The new job may be what the others wait for, so they get their full patience again.
        fruitlessTurns_ = 0;
    }
    workArrived_.notify_one();
}

void Scheduler::runCycle(llvm::function_ref<void()> cycle) {
    // jobLock_ is not taken, which is why jobs can run beside a cycle.
    const std::scoped_lock noSection(cycleLock_);
    cycle();
}

void Scheduler::betweenCycles(llvm::function_ref<void()> section) {
    // Waiting for jobLock_ here would reverse the lock order: a section in another thread may hold
    // it while it waits for this cycle to end.
    if (cycleLock_.heldByCaller()) {
        section();
        return;
    }
    const std::scoped_lock noJob(jobLock_);
    const std::scoped_lock noCycle(cycleLock_);
    section();
}

void Scheduler::runWaiting() {
    if (cycleLock_.heldByCaller()) {
        return;
    }
    const std::scoped_lock noOtherJob(jobLock_);
    if (nesting_ == kDeepestNesting) {
        return;
    }
    std::unique_lock guard(mutex_);
    // Jobs that ask again get places from here on, which ends the loop. With places 5 and 6
    // waiting, end is 7; if job 5 asks again it gets 7 and waits for a later call.
    const uint64_t end = nextPlace_;
    guard.unlock();

    ++nesting_;
    while (runTurn(end)) {
    }
    --nesting_;
}

bool Scheduler::step() {
    return runTurn(kAnyPlace);
}

void Scheduler::finish() {
    if (cycleLock_.heldByCaller()) {
        throw std::logic_error("the background cannot be finished from within a cycle");
    }
    // A caller that holds jobLock_, such as a job, would block the worker for good by waiting for
    // it, so it runs the jobs itself.
    const bool runsJobsItself = !thread_.joinable() || jobLock_.heldByCaller();
    std::unique_lock guard(mutex_);
    fruitlessTurns_ = 0;
    if (runsJobsItself) {
        while (!stalled()) {
            guard.unlock();
            step();
            guard.lock();
        }
    } else {
        workArrived_.notify_one();
        turnEnded_.wait(guard, [this] { return settled(); });
    }
    guard.unlock();
    journal_.flush();
}

void Scheduler::drain() {
    finish();
    // Keeps the worker from taking a turn between the marking and step(), so the entry marked is
    // the one taken.
    const std::scoped_lock noJob(jobLock_);
    while (waiting() > 0) {
        {
            const std::scoped_lock guard(mutex_);
            queue_.front().aborted = true;
        }
        step();
    }
}

size_t Scheduler::waiting() const {
    const std::scoped_lock guard(mutex_);
    return queue_.size();
}

bool Scheduler::isWorking() const {
    const std::scoped_lock lock(mutex_);
    return running_ > 0;
}

void Scheduler::abortNext() {
    const std::scoped_lock guard(mutex_);
    abortsNext_ = true;
}

void Scheduler::work() {
    while (awaitWork()) {
        step();
        journal_.flush();
    }
}

// Returns now and then without work, for the journal's sake. False when the thread is to end.
bool Scheduler::awaitWork() {
    std::unique_lock guard(mutex_);
    const auto pause = queue_.empty() ? kFlushPause : kRetryPause;
    if (!workArrived_.wait_for(guard, pause, [this] { return stopping_ || !stalled(); })) {
        fruitlessTurns_ = (kPatience - 1) * queue_.size();  // one more turn for each
    }
    return !stopping_;
}

bool Scheduler::runTurn(uint64_t beforePlace) {
    const std::scoped_lock noOtherJob(jobLock_);
    const std::optional<Entry> entry = take(beforePlace);
    if (!entry) {
        return false;
    }
    const Job& job = entry->job;
    const vorn::Status status = execute(*entry);
    if (job.repeats && status == vorn::Code::kCallAgain) {
        endTurn(job);
        return true;
    }
    // The report comes last: whoever sees it may free the result and all that the function uses.
    job.dispose();
    if (job.result != nullptr) {
        report(*job.result, status, entry->aborted);
    }
    // Follows the report, so that a waiting finish() does not return before the result has been
    // told.
    endTurn(std::nullopt);
    return true;
}

std::optional<Scheduler::Entry> Scheduler::take(uint64_t beforePlace) {
    const std::scoped_lock guard(mutex_);
    // Places rise from front to back, so looking at the front is enough.
    if (queue_.empty() || queue_.front().place >= beforePlace) {
        return std::nullopt;
    }
    Entry entry = queue_.front();
    queue_.pop_front();
    // A job that has begun does not use up the request, which waits for the next new one.
    if (!entry.begun && std::exchange(abortsNext_, false)) {
        entry.aborted = true;
    }
    ++running_;
    return entry;
}

vorn::Status Scheduler::execute(const Entry& entry) {
    // Told once, at the first turn, and also to a job that is about to be aborted.
    if (!entry.begun && entry.job.result != nullptr) {
        entry.job.result->started();
    }
    return entry.aborted ? vorn::Code::kAborted : entry.job.function->execute();
}

void Scheduler::endTurn(const std::optional<Job>& again) {
    const std::scoped_lock guard(mutex_);
    if (again) {
        // Queued again before running_ drops, all under one lock, so the job is at no moment
        // unaccounted for.
        queue_.push_back({.job = *again, .place = nextPlace_++, .begun = true});
    }
    fruitlessTurns_ = again ? fruitlessTurns_ + 1 : 0;
    --running_;
    if (settled()) {
        turnEnded_.notify_all();
    }
}

// Also true of an empty queue.
bool Scheduler::stalled() const {
    // Patience grows with the queue: two repeating jobs are given 40 turns in a row without one of
    // them ending.
    return fruitlessTurns_ >= kPatience * queue_.size();
}

bool Scheduler::settled() const {
    return running_ == 0 && stalled();
}

}  // namespace host
