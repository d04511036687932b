// Alarms of a registry, on whichever kind of alarm system the controller has. Either context may
// set and reset them. While there is no alarm system they do nothing and remember nothing.
#pragma once

#include <atomic>
#include <string>

#include "_Shared/services/WeakServiceRef.h"
#include "platform/AlarmService.h"

namespace vorn {

class Alarm;
class AlarmBuilder;

// Watches a registry for an alarm factory, and passes its alarms on to that factory's system.
class AlarmSystemAdapter : public IServiceCallback {
public:
    AlarmSystemAdapter() = default;
    ~AlarmSystemAdapter() override;

    // Once, after all alarms are made. The registry must outlive the adapter.
    Status attachTo(IRegistry* registry);

    // A system that goes by index takes the place of one that goes by name, but not the reverse.
    void onService(KZ::IAbstractService* service) override;

private:
    friend class Alarm;

    // At most one of the two is not null.
    Tevik::Pointer<IAlarmService> byIndex_() const;
    Tevik::Pointer<IAlarmXService> byName_() const;

    WeakServiceRef<IService> system_;
    uint32_t alarmCount_ = 0;
    IRegistry* registry_ = nullptr;
    std::atomic<bool> indexMode_ = false;
};

class Alarm {
public:
    Alarm(AlarmSystemAdapter& adapter, uint32_t index, const char* name);

    void set() const { set_(nullptr); }
    void reset() const;

    // Sets and resets at once.
    void setDiscrete() const;

    // Begins an alarm with details. The builder must not outlive the alarm.
    AlarmBuilder create() const;

private:
    friend class AlarmBuilder;

    void set_(const char* detail) const;

    AlarmSystemAdapter& adapter_;
    uint32_t index_;
    std::string name_;
};

template <class T>
struct AlarmInfo {
    const char* key;
    T value;
};

// Collects an alarm's details in a chain of calls. A system that goes by index takes only the first
// text, which must last until set().
class AlarmBuilder {
public:
    AlarmBuilder attach_(const AlarmInfo<const char*>& info);
    AlarmBuilder attach_(const AlarmInfo<int32_t>& info) { return attachNumber_(info); }
    AlarmBuilder attach_(const AlarmInfo<uint32_t>& info) { return attachNumber_(info); }
    AlarmBuilder attach_(const AlarmInfo<double>& info) { return attachNumber_(info); }
    AlarmBuilder linkLogEvent_(const Log::EventRef& event);

    void set() const;

private:
    friend class Alarm;

    AlarmBuilder(const Alarm& alarm, Tevik::Pointer<IAlarmBuilder> builder)
        : alarm_(&alarm), builder_(std::move(builder)) {}

    template <class T>
    AlarmBuilder attachNumber_(const AlarmInfo<T>& info) {
        if (builder_) {
            builder_->attach(info.key, info.value);
        }
        return *this;
    }

    const Alarm* alarm_;
    Tevik::Pointer<IAlarmBuilder> builder_;
    const char* detail_ = nullptr;
};

}  // namespace vorn
