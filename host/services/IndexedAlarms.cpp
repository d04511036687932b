/*
 * Builds alarm systems whose alarms are numbered from 0, and passes their changes on to the shared
 * Alarms. An alarm is filed there under the registry's name and its index in decimal, so index 7
 * becomes "7".
 */
#include "host/services/IndexedAlarms.h"

namespace host {

using vorn::Status;

namespace {

// Has the name of its registry, and refuses an index beyond the alarms announced.
class IndexedSystem final : public vorn::ServiceBase<vorn::IAlarmService> {
public:
    IndexedSystem(const char* registry, Alarms& alarms) : ServiceBase(registry), alarms_(alarms) {}

    // Until this is called the count is 0 and set() and reset() refuse all indexes. With a count
    // of 3, indexes 0 to 2 pass and 3 yields kInvalidValue.
    void setAlarmCount(uint32_t count) { alarmCount_ = count; }

    Status set(uint32_t index) override { return set(index, nullptr); }

    Status set(uint32_t index, const char* detail) override {
        if (index >= alarmCount_) {
            return vorn::Code::kInvalidValue;
        }
        alarms_.set(getInstanceName(), std::to_string(index), detail != nullptr ? detail : "");
        return 0;
    }

    Status reset(uint32_t index) override {
        if (index >= alarmCount_) {
            return vorn::Code::kInvalidValue;
        }
        alarms_.reset(getInstanceName(), std::to_string(index));
        return 0;
    }

private:
    Alarms& alarms_;
    uint32_t alarmCount_ = 0;
};

}  // namespace

Tevik::Pointer<vorn::IService> IndexedAlarms::create(vorn::IRegistry* registry,
                                                     uint32_t alarmCount) {
    const auto system = systemOf<IndexedSystem>(registry);
    // There may be no system to announce the count to; the empty pointer then goes back to the
    // caller.
    if (system) {
        system->setAlarmCount(alarmCount);
    }
    return system;
}

}  // namespace host
