/*
 * Decides for each call whether it is to fail, from a list of rules that tests or other callers
 * set up. strikes first runs the hook without the lock, then counts the call and asks the rules
 * under it. Rules, counts and hook share one section.
 */
#include "host/os/Faults.h"

#include <llvm/Support/SaveAndRestore.h>

#include <mutex>
#include <utility>

namespace host {

// An empty name matches any call. With n = 3, two calls pass and the third fails.
void Faults::failCall(uint64_t n, Duration duration) {
    failCallsNamed({}, n - 1, duration);
}

void Faults::failCallsNamed(std::string name, uint64_t skip, Duration duration) {
    const std::scoped_lock lock(section_);
    rules_.push_back({std::move(name), skip, duration});
}

void Faults::clear() {
    const std::scoped_lock lock(section_);
    rules_.clear();
}

void Faults::beforeCall(Hook hook) {
    auto shared = hook ? std::make_shared<Hook>(std::move(hook)) : nullptr;
    const std::scoped_lock lock(section_);
    // After the swap `shared` holds the old hook. It was declared before the lock, so it is
    // destroyed after the unlock, and the hook's destructor may use this object.
    hook_.swap(shared);
}

uint64_t Faults::calls() const {
    const std::scoped_lock lock(section_);
    return calls_;
}

uint64_t Faults::struck() const {
    const std::scoped_lock lock(section_);
    return struck_;
}

std::string Faults::lastStruck() const {
    const std::scoped_lock lock(section_);
    return lastStruck_;
}

bool Faults::strikes(const char* name) {
    // Since the hook runs before the rules are looked at, a rule that it adds can already strike
    // this call.
    runHook(name);
    const std::scoped_lock lock(section_);
    ++calls_;
    bool struck = false;
    for (Rule& rule : rules_) {
        // There is no early exit: every rule has to see the call, or its count of calls to skip
        // would fall behind.
        struck |= rule.strikes(name);
    }
    if (struck) {
        ++struck_;
        lastStruck_ = name;
    }
    return struck;
}

void Faults::runHook(const char* name) {
    thread_local bool running = false;
    std::unique_lock lock(section_);
    // The copy keeps the hook alive while it runs, even if another thread removes it.
    const std::shared_ptr<Hook> hook = hook_;  // which may replace itself
    lock.unlock();
    if (hook && !running) {
        const llvm::SaveAndRestore<bool> guard(running, true);
        (*hook)(name);
    }
}

bool Faults::Rule::strikes(const char* call) {
    if (spent || (!name.empty() && name != call)) {
        return false;
    }
    if (skip > 0) {
        --skip;
        return false;
    }
    spent = duration == Once;
    return true;
}

}  // namespace host
