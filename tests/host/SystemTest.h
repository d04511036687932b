#pragma once

#include <gmock/gmock.h>

#include <optional>

#include "host/os/System.h"
#include "tests/support/HostTest.h"

namespace test {

// The operating system alone, in simulated time.
class SystemTest : public testing::Test {
protected:
    void restart() { system.emplace(options); }

    TemporaryDirectory directory;
    host::Options options = steppedOptions(directory.path());
    std::optional<host::System> system{options};
};

// Sees a call through, and gives its record back with the answers.
template <class Record>
Record call(void (*function)(Record*), Record record) {
    vorn::Os::complete(function, record);
    return record;
}

}  // namespace test
