#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/os/CriticalSection.h"

namespace host {

// Makes file, directory, data-object and PDF calls fail. A call that is struck answers
// Os::kDeviceFailure and has no effect. For any thread.
class Faults {
public:
    enum Duration { Once, ForGood };
    using Hook = std::function<void(const char* name)>;

    // Fails the nth call from now, counted from 1; ForGood, also every call after it.
    void failCall(uint64_t n, Duration duration = Once);

    // Lets `skip` calls of that name pass and fails the next; ForGood, also every later one.
    void failCallsNamed(std::string name, uint64_t skip = 0, Duration duration = Once);

    // Withdraws all that the two above have asked for. The counts and the hook stay.
    void clear();

    // Runs `hook` ahead of every call, in the caller's thread and under no lock, but not for the
    // calls that the hook itself causes. Null removes it.
    void beforeCall(Hook hook);

    // Makes the calls that take time answer Os::kBusy once before they act: those for files and
    // directories, and DatObjCreate. A busy answer does not count as a call.
    void answerBusyFirst(bool on) { busyFirst_ = on; }
    bool answersBusyFirst() const { return busyFirst_; }

    // Since the start: all calls, those that were failed, and the name of the last of these.
    uint64_t calls() const;
    uint64_t struck() const;
    std::string lastStruck() const;

    // Counts a call and answers whether it has to fail. `name` is a literal.
    bool strikes(const char* name);

private:
    struct Rule {
        std::string name;  // empty for any call
        uint64_t skip;
        Duration duration;
        bool spent = false;

        bool strikes(const char* call);
    };

    void runHook(const char* name);

    mutable CriticalSection section_;
    std::vector<Rule> rules_;
    std::shared_ptr<Hook> hook_;
    std::atomic<bool> busyFirst_ = false;
    uint64_t calls_ = 0;
    uint64_t struck_ = 0;
    const char* lastStruck_ = "";
};

}  // namespace host
