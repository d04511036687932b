/*
 * Builds alarm systems whose alarms are known by name, and passes their changes on to the shared
 * Alarms. A system can set an alarm at once, hand out a Change that acts only when committed, or
 * hand out a Builder that gathers details before it sets the alarm. Changes belong to the system
 * and are used again, whereas a Builder belongs to its holders and deletes itself with the last
 * reference.
 */
#include "host/services/NamedAlarms.h"

#include <llvm/ADT/StringExtras.h>

#include <list>
#include <sstream>

namespace host {

using vorn::Status;

namespace {

// Serves again once its last count is gone, so that a steady run of changes allocates nothing.
class Change final : public vorn::IAlarmChange {
public:
    Change(Alarms& alarms, const char* registry, const char* name)
        : alarms_(alarms), registry_(registry), name_(name) {}

    // The name must match as well, because name_ is fixed for the life of the object.
    bool isFreeFor(const char* name) const { return count_ == 0 && name_ == name; }

    // Starts a new use: the marks of the previous one are overwritten, and the count goes from 0
    // to 1 on behalf of the caller.
    Change* handOut(bool sets) {
        sets_ = sets;
        committed_ = false;
        acquire();
        return this;
    }

    // Only the first call after handOut() has an effect. A change from setReset() sets the alarm
    // and resets it straight away; one from reset() only resets it.
    void commit() override {
        if (std::exchange(committed_, true)) {
            return;
        }
        if (sets_) {
            alarms_.set(registry_, name_);
        }
        alarms_.reset(registry_, name_);
    }

    const char* name() const override { return name_.c_str(); }
    bool isCommitted() const override { return committed_; }
    bool setsAlarm() const override { return sets_; }
    bool resetsAlarm() const override { return true; }
    void acquire() override { ++count_; }
    // Reaching 0 deletes nothing; it makes the object available to freeChange() again.
    void release() override { --count_; }

private:
    Alarms& alarms_;
    const char* registry_;
    const std::string name_;
    bool sets_ = false;
    bool committed_ = false;
    std::atomic<int32_t> count_ = 0;
};

// The count starts at 1, which is the reference of whoever called create(), so that caller
// releases it without acquiring it first.
class Builder final : public vorn::IAlarmBuilder {
public:
    Builder(Alarms& alarms, const char* registry, const char* name)
        : alarms_(alarms), registry_(registry), name_(name) {}

    void acquire() override { ++count_; }
    void release() override {
        if (--count_ == 0) {
            delete this;
        }
    }

    // The collected text is kept, so a second call sends the same details again, along with those
    // attached in between.
    Status set() override {
        alarms_.set(registry_, name_, detail_.str());
        return 0;
    }

    void linkLogEvent(const Tevik::Pointer<vorn::IDiagnosticService::LogEvent>& event) override {
        if (event) {
            // The cast makes a negative id print as its 32-bit pattern: -1 gives
            // "Event=0xFFFFFFFF".
            add("Event", "0x" + llvm::utohexstr(static_cast<uint32_t>(event->eventId())));
        }
    }
    void attach(const char* key, const char* text) override {
        add(key, text != nullptr ? text : "");
    }
    void attach(const char* key, int32_t value) override { add(key, value); }
    void attach(const char* key, uint32_t value) override { add(key, value); }
    void attach(const char* key, bool value) override { add(key, value ? "TRUE" : "FALSE"); }
    // The stream's default precision applies, six significant digits, so 0.1234567 is written as
    // 0.123457.
    void attach(const char* key, double value) override { add(key, value); }

private:
    template <class Value>
    void add(const char* key, const Value& value) {
        // The separator is empty for the first pair and ", " from then on, so the text neither
        // starts nor ends with a comma.
        detail_ << std::exchange(separator_, ", ") << (key != nullptr ? key : "") << '=' << value;
    }

    Alarms& alarms_;
    const char* registry_;
    const std::string name_;
    std::ostringstream detail_;
    const char* separator_ = "";
    std::atomic<int32_t> count_ = 1;
};

// Has the name of its registry.
class NamedSystem final : public vorn::ServiceBase<vorn::IAlarmXService> {
public:
    NamedSystem(const char* registry, Alarms& alarms) : ServiceBase(registry), alarms_(alarms) {}

    Status set(const char* name, vorn::IAlarmChange** /*change*/, uint32_t /*reserved*/) override {
        if (name == nullptr) {
            return vorn::Code::kNullPointer;
        }
        alarms_.set(getInstanceName(), name);
        return 0;
    }

    Status setReset(const char* name, vorn::IAlarmChange** change) override {
        return handOut(name, true, change);
    }

    Status reset(const char* name, vorn::IAlarmChange** change, uint32_t /*reserved*/) override {
        return handOut(name, false, change);
    }

    Status create(const char* name, vorn::IAlarmBuilder** builder, uint32_t /*reserved*/) override {
        if (name == nullptr || builder == nullptr) {
            return vorn::Code::kNullPointer;
        }
        *builder = new Builder(alarms_, getInstanceName(), name);
        return 0;
    }

private:
    Status handOut(const char* name, bool sets, vorn::IAlarmChange** change) {
        if (name == nullptr || change == nullptr) {
            return vorn::Code::kNullPointer;
        }
        // Finding a free change and counting it must be one step, or two threads could be given
        // the same object.
        const std::scoped_lock guard(section_);
        *change = freeChange(name).handOut(sets);
        return 0;
    }

    // Adds a change only when those of this name are all in use: two unreleased changes for "pump"
    // need two entries, and a third request after one release needs no more.
    Change& freeChange(const char* name) {
        for (Change& change : changes_) {
            if (change.isFreeFor(name)) {
                return change;
            }
        }
        return changes_.emplace_back(alarms_, getInstanceName(), name);
    }

    Alarms& alarms_;
    CriticalSection section_;
    // A list, because callers hold pointers to its elements and these must stay valid while it
    // grows.
    std::list<Change> changes_;
};

}  // namespace

Tevik::Pointer<vorn::IService> NamedAlarms::create(vorn::IRegistry* registry) {
    return systemOf<NamedSystem>(registry);
}

}  // namespace host
