#pragma once

#include <gmock/gmock.h>

#include "host/os/System.h"
#include "host/services/ComService.h"
#include "host/services/Diagnostics.h"
#include "host/services/RegistryFactory.h"
#include "host/services/Services.h"
#include "tests/support/LibraryTest.h"

namespace test {

using Events = std::vector<host::EventRecord>;

// The started library, with short ways to what the controller has seen of it.
class FrameworkTest : public LibraryTest {
protected:
    // The events since the last call.
    Events takeEvents() {
        Events events = services.diagnostics().events();
        services.diagnostics().clear();
        return events;
    }

    host::Services& services = controller.services();
    host::Logbooks& logbooks = controller.system().logbooks();
    vorn::IRegistry* registry = &services.registries().link("Link");
};

}  // namespace test
