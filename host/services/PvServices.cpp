/*
 * Serves requests that name a program variable by its address, which is looked up among the
 * declared variables first. Storing and loading pass through check() before memory behind the
 * address is touched, and then move a whole VnDataRecorderConfigType between it and an open
 * section.
 */
#include "host/services/PvServices.h"

#include "host/services/ConfigVariable.h"

namespace host {

using vorn::Status;

Status PvConfigService::storeVariable(vorn::IConfigAccessor& section, const void* variable,
                                      const char* /*name*/, uint32_t /*nameLength*/) {
    if (const Status status = check(variable); status < 0) {
        return status;
    }
    // The cast is unchecked: the section has to be a ConfigSection.
    const auto& open = static_cast<const ConfigSection&>(section);
    return store_.storeSection(open.configuration(), open.name(),
                               *static_cast<const VnDataRecorderConfigType*>(variable));
}

Status PvConfigService::loadVariable(vorn::IConfigReader& section, void* variable,
                                     const char* /*name*/, uint32_t /*nameLength*/) {
    if (const Status status = check(variable); status < 0) {
        return status;
    }
    const auto& open = static_cast<const ConfigSection&>(section);
    const bool complete = fillVariable(*static_cast<VnDataRecorderConfigType*>(variable),
                                       open.content(), open.name(), store_.cipher());
    return complete ? 0 : vorn::Code::kLoadedWithWarning;
}

// Null and unknown addresses get different codes. Only the size of the declared type is compared,
// so a larger variable passes too.
Status PvConfigService::check(const void* variable) const {
    if (variable == nullptr) {
        return vorn::Code::kBadArgument;
    }
    const auto declared = variables_.find(variable);
    const bool fits = declared && declared->type->size() >= sizeof(VnDataRecorderConfigType);
    return fits ? 0 : vorn::Code::kNoSuchVariable;
}

Status PvNameService::getPvName(char* buffer, uint32_t size, const void* variable,
                                uint32_t /*reserved*/, bool withTask) {
    const auto declared = variables_.find(variable);
    if (!declared) {
        return vorn::Code::kNoSuchVariable;
    }
    std::string_view name = declared->name;
    // The task is what precedes the last colon: "main:pump.speed" becomes "pump.speed". A name
    // without a colon stays whole.
    if (const size_t colon = name.rfind(':'); !withTask && colon != std::string_view::npos) {
        name.remove_prefix(colon + 1);
    }
    // Equality is refused too, since the terminating zero needs a place: ten characters take a
    // size of 11. The buffer is then left unwritten, and a size of 0 always ends here.
    if (name.size() >= size) {
        return vorn::Code::kTextOverflow;
    }
    buffer[name.copy(buffer, size)] = '\0';
    return 0;
}

}  // namespace host
