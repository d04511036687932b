#include "host/os/System.h"

#include <stdexcept>

#include "platform/Tasks.h"

namespace host {

namespace fs = std::filesystem;

namespace {

thread_local int openCycles = 0;

fs::path claim(const fs::path& directory) {
    if (System::current() != nullptr) {
        throw std::runtime_error("a process has one controller at a time");
    }
    if (directory.empty()) {
        throw std::runtime_error("a controller needs a directory");
    }
    makeFolder(directory);
    return fs::absolute(directory);
}

uint8_t boot(const fs::path& directory) {
    return makeFolder(directory / kSystemFolder) ? vorn::Os::kColdStart : vorn::Os::kWarmRestart;
}

}  // namespace

System::System(const Options& options)
    : directory_(claim(options.directory)),
      clocks_(options),
      bootReason_(boot(directory_)),
      journal_(directory_, clocks_),
      logbooks_(journal_),
      files_(directory_, clocks_),
      dataObjects_(directory_ / kSystemFolder / "objects"),
      settings_(directory_ / kSystemFolder / "secrets.json", journal_) {
    current_ = this;
}

System::~System() {
    current_ = nullptr;
    memory().endShortage();
}

void System::beginCycle() {
    ++openCycles;
    clocks_.advance();
}

void System::endCycle() {
    --openCycles;
}

bool System::inCycle() {
    return openCycles > 0;
}

}  // namespace host
