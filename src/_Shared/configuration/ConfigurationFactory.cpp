/*
 * Gathers what a configuration block needs before its component can exist: the registry behind its
 * link, a name, and a registry of its own below the link's. The constructor copies the inputs and
 * fetches the services, and makePlace later works through the steps in order, ending at the first
 * error.
 */
#include "_Shared/configuration/ConfigurationFactory.h"

#include <algorithm>

#include "_Shared/components/ChildRegistry.h"
#include "_Shared/components/Link.h"
#include "_Shared/services/Com.h"

namespace vorn::Internal {
namespace {

constexpr uint32_t kPvNameSize = 128;

Status serviceMissing(const char* name) {
    Log::event(Code::kServiceMissing, CONFIG_LOG_SOURCE).with(name).send();
    return vnDATA_ERR_ACTIVATION;
}

}  // namespace

// The link is copied by value, as the pointer may lead elsewhere or to other words by the time the
// job runs. Of the variable only the address is kept.
ConfigurationActivation::ConfigurationActivation(const VnComIdentType* link, const void* variable)
    : registryFactory_(vornCom::service<IRegistryFactory>()),
      pvNameService_(vornCom::service<IPVNameService>()),
      link_(link != nullptr ? std::optional(*link) : std::nullopt),
      variable_(variable) {}

Status ConfigurationActivation::makePlace(Place& place) const {
    if (!registryFactory_) {
        return serviceMissing(IRegistryFactory::kName);
    }
    if (!pvNameService_) {
        return serviceMissing(IPVNameService::kName);
    }
    if (const Status status = findLink_(place); status < 0) {
        return status;
    }
    // The name is built from the link's instance name, so this must follow findLink_.
    if (const Status status = makeName_(place); status < 0) {
        return status;
    }
    place.registry = createChildRegistry(*registryFactory_, *place.link, place.name.c_str(),
                                         /*forComponent=*/false, CONFIG_LOG_SOURCE);
    return place.registry ? vnDATA_NO_ERROR : vnDATA_ERR_ACTIVATION;
}

Status ConfigurationActivation::findLink_(Place& place) const {
    if (!link_) {
        return vnDATA_ERR_VNLINK_NULL;
    }
    if (const Status status = validateLink(*link_); status < 0) {
        return status;
    }
    place.link = vnLinkCast(*link_);
    return place.link ? vnDATA_NO_ERROR : vnDATA_ERR_VNLINK_CORRUPT;
}

Status ConfigurationActivation::makeName_(Place& place) const {
    if (variable_ == nullptr) {
        return vnDATA_ERR_CONFIG_NULL;
    }
    char pvName[kPvNameSize] = "";
    const Status status =
        pvNameService_->getPvName(pvName, kPvNameSize, variable_, 0, /*withTask=*/true);
    if (status < 0) {
        Log::event(status, Code::kNoPvName, CONFIG_LOG_SOURCE).send();
        return vnDATA_ERR_CONFIG_NO_PV;
    }
    // A link named A:B and a variable T:v give A_B_T_v, because the replacement runs over the
    // joined name and not just the variable's part.
    place.name = std::string(place.link->getInstanceName()) + '_' + pvName;
    std::replace(place.name.begin(), place.name.end(), ':', '_');
    return 0;
}

}  // namespace vorn::Internal
