#pragma once

#include <string>
#include <vector>

#include "platform/ComService.h"
#include "platform/ServiceBase.h"

namespace host {

class Journal;

// Keeps account of the started libraries. For the thread that loads the module.
class TechnologyPackages final : public vorn::ServiceBase<vorn::ITechnologyPackageService> {
public:
    struct Version {
        std::string package;
        std::string version;
        vorn::Status eventId;
        std::string logbook;

        bool operator==(const Version&) const = default;
    };

    struct Library {
        std::string package;
        std::string name;
        std::string version;

        bool operator==(const Library&) const = default;
    };

    explicit TechnologyPackages(Journal& journal) : ServiceBase(kName), journal_(journal) {}

    // Every version that was written, and the libraries that are registered now.
    const std::vector<Version>& versions() const { return versions_; }
    const std::vector<Library>& libraries() const { return libraries_; }

    vorn::Status writeVersion(const char* package, const char* version, vorn::Status eventId,
                              const char* logbook) override;

    // Refuses a library that is registered already.
    vorn::Status registerLibrary(const char* package, const char* library,
                                 const char* version) override;
    vorn::Status unregisterLibrary(const char* library) override;

private:
    Journal& journal_;
    std::vector<Version> versions_;
    std::vector<Library> libraries_;
};

}  // namespace host
