#pragma once

#include "host/services/AlarmFactory.h"
#include "platform/AlarmService.h"

namespace host {

// Makes alarm systems that address alarms by index. It is there only once it has been offered.
class IndexedAlarms final : public AlarmFactory<vorn::IAlarmFactory> {
public:
    static constexpr const char* kName = "vorn.Alarm.Factory";

    explicit IndexedAlarms(Alarms& alarms) : AlarmFactory(kName, alarms) {}

    Tevik::Pointer<IService> create(vorn::IRegistry* registry, uint32_t alarmCount) override;
};

}  // namespace host
