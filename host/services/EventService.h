#pragma once

#include "host/os/Journal.h"
#include "platform/ComService.h"
#include "platform/ServiceBase.h"

namespace host {

// Brings the events that have been sent into the journal's file. For the background.
class EventService final : public vorn::ServiceBase<vorn::IEventService> {
public:
    explicit EventService(Journal& journal) : ServiceBase(kName), journal_(journal) {}

    void processEvents() override { journal_.flush(); }

private:
    Journal& journal_;
};

}  // namespace host
