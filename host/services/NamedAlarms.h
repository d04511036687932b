#pragma once

#include "host/services/AlarmFactory.h"
#include "platform/AlarmService.h"

namespace host {

// Makes alarm systems that address alarms by name. What a builder collects becomes the alarm's
// detail, as in "Pv=tank.level, Limit=80, Event=0xC092C00A".
class NamedAlarms final : public AlarmFactory<vorn::IAlarmXFactory> {
public:
    static constexpr const char* kName = "vorn.AlarmX.Factory";

    explicit NamedAlarms(Alarms& alarms) : AlarmFactory(kName, alarms) {}

    Tevik::Pointer<IService> create(vorn::IRegistry* registry) override;
};

}  // namespace host
