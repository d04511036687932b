#pragma once

#include <map>
#include <mutex>
#include <string>

#include "platform/FaceplateService.h"
#include "platform/ServiceBase.h"

namespace host {

// Puts a web page's questions to the blocks' handlers. An answer is a JSON array of items:
//
//   a node      {"Node": "Group", "ID": "In", "Items": [...]}, with "DT" where it has a data type
//   a member    {"Member": "Enable", "DT": "BOOL", "Group": "par", "OpensSection": false}
//   a field     {"Field": "Code", "DT": "UINT", "Initial": ""}
//   a constant  {"Constant": "vnDATA_NO_ERROR", "Value": "0"}
//   an error    {"Error": "Unknown Query", "Detail": "..."}
//   a value     a string, a number, true, false, or null (also for a number that is not finite)
//
// For any thread.
class FaceplateService final : public vorn::ServiceBase<vorn::IFaceplateService> {
public:
    FaceplateService() : ServiceBase(kName) {}

    // Without a query the request has none.
    std::string ask(const std::string& instanceName, const char* query);

    // Drops the handlers that a library has left behind.
    void clear();

    vorn::Status init(const char* library, const char* version) override;
    vorn::Status registerHandler(const char* instanceName, vorn::WebHandler handler,
                                 uintptr_t instance) override;
    vorn::Status unregisterHandler(const char* instanceName) override;

    // `response` is the one that a handler was given.
    void writeError(vorn::IDataWriter* response, const char* title, const char* detail) override;
    void describeMember(vorn::IDataWriter* response, const char* name, const char* type,
                        const char* group, bool opensSection, const char* comment) override;
    void describeField(vorn::IDataWriter* response, const char* name, const char* type,
                       const char* initial, const char* unit, const char* comment) override;
    void describeEnumValue(vorn::IDataWriter* response, const char* name, const char* value,
                           const char* comment) override;
    void writeStringValue(vorn::IDataWriter* response, const char* value) override;
    void writeSignedValue(vorn::IDataWriter* response, int32_t value) override;
    void writeUnsignedValue(vorn::IDataWriter* response, uint32_t value) override;
    void writeRealValue(vorn::IDataWriter* response, double value) override;
    void writeBoolValue(vorn::IDataWriter* response, bool value) override;
    void writeNullValue(vorn::IDataWriter* response) override;

private:
    struct Handler {
        vorn::WebHandler function;
        uintptr_t instance;
    };

    std::mutex mutex_;  // held while a handler runs
    std::map<std::string, Handler> handlers_;
};

}  // namespace host
