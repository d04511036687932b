#include "host/services/TechnologyPackages.h"

#include <algorithm>

#include "host/os/Journal.h"
#include "host/services/Diagnostics.h"

namespace host {

using vorn::Status;
namespace Code = vorn::Code;

Status TechnologyPackages::writeVersion(const char* package, const char* version, Status eventId,
                                        const char* logbook) {
    if (package == nullptr || version == nullptr || logbook == nullptr) {
        return Code::kNullPointer;
    }
    versions_.push_back({package, version, eventId, logbook});
    journal_.write(EventRecord{eventId, package, {version}}.text());
    return 0;
}

Status TechnologyPackages::registerLibrary(const char* package, const char* library,
                                           const char* version) {
    if (package == nullptr || library == nullptr || version == nullptr) {
        return Code::kNullPointer;
    }
    if (std::any_of(libraries_.begin(), libraries_.end(),
                    [&](const Library& it) { return it.name == library; })) {
        return Code::kInvalidValue;
    }
    libraries_.push_back({package, library, version});
    journal_.write(std::string("library ") + library + ' ' + version + " started");
    return 0;
}

Status TechnologyPackages::unregisterLibrary(const char* library) {
    if (library == nullptr) {
        return Code::kNullPointer;
    }
    if (std::erase_if(libraries_, [&](const Library& it) { return it.name == library; }) == 0) {
        return Code::kInvalidValue;
    }
    journal_.write(std::string("library ") + library + " ended");
    return 0;
}

}  // namespace host
