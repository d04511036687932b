/*
 * Carries a block's Load or Save from the cyclic call to a background job and turns service
 * answers into the statuses that a block shows. Starting a command posts a job with its own copies
 * of the names; the job opens the section and calls back into its owner, which moves the data with
 * the load or store helper below. What execute returns is the outcome of the job.
 */
#include "_Shared/configuration/ConfigurationJobs.h"

#include <algorithm>
#include <cstring>

#include "_Shared/configuration/ConfigReaderWriter.h"
#include "_Shared/logging/Log.h"
#include "_Shared/services/Com.h"

namespace vorn::Internal {
namespace {

// The variable stands for the whole section, so it needs no name within it.
constexpr const char* kAccessName = "";

// Two answers have a block status of their own, any other negative one becomes the caller's
// general failure, and a positive one is flattened to 0.
Status blockStatus(Status answer, Status otherFailure) {
    switch (answer) {
        case Code::kNoSuchVariable:
            return vnDATA_ERR_CONFIG_NO_PV;
        case Code::kBadArgument:
            return vnDATA_ERR_CONFIG_NULL;
        default:
            return answer < 0 ? otherFailure : 0;
    }
}

}  // namespace

Status ConfigurationJob::notOpened_(Status cause, Status failure) const {
    // An unknown configuration is logged under its own code alone, any other cause together with
    // the failure. The block is given the failure in both cases.
    Log::EventRef event = cause == Code::kUnknownConfiguration
                              ? Log::event(cause, CONFIG_LOG_SOURCE)
                              : Log::event(cause, failure, CONFIG_LOG_SOURCE);
    event.with(configurationName_.c_str()).send();
    return failure;
}

Status ReadConfiguration::execute() {
    const ConfigReader reader(configurationName_.c_str(), section_.c_str());
    if (reader.status() < 0) {
        return notOpened_(reader.status(), vnDATA_ERR_CONFIG_LOAD);
    }
    // The owner's status goes out unchanged, so a load warning is not lost here. The section stays
    // open until the reader goes out of scope, after the owner has finished.
    return owner_->read(*reader.section());
}

Status WriteConfiguration::execute() {
    const ConfigWriter writer(configurationName_.c_str(), section_.c_str(), /*typeName=*/nullptr);
    if (writer.status() < 0) {
        return notOpened_(writer.status(), vnDATA_ERR_CONFIG_SAVE);
    }
    // Unlike a read, a write reports errors only: a positive status from the owner becomes 0.
    return std::min(owner_->write(*writer.section()), 0);
}

template <class Job>
bool ComponentConfigurationBase::post_(IAsyncResult* result, const char* configurationName) {
    const char* section = sectionName();
    IComService* com = vornCom::get();
    // Tested before the job is allocated, so a missing section name or service leaves nothing to
    // free.
    if (section == nullptr || *section == '\0' || com == nullptr) {
        return false;
    }
    return com->runFunction(new Job(this, configurationName, section), result, /*owns=*/true, 0) >=
           0;
}

// Whatever kept the job from being posted, the block sees the same load error.
Status ComponentConfigurationBase::startRead(IAsyncResult* result, const char* configurationName) {
    return post_<ReadConfiguration>(result, configurationName) ? vnDATA_NO_ERROR
                                                               : vnDATA_ERR_CONFIG_LOAD;
}

Status ComponentConfigurationBase::startWrite(IAsyncResult* result, const char* configurationName) {
    return post_<WriteConfiguration>(result, configurationName) ? vnDATA_NO_ERROR
                                                                : vnDATA_ERR_CONFIG_SAVE;
}

Status ComponentConfigurationBase::loadVariable_(IConfigReader& section, void* variable) {
    const auto service = vornCom::service<IPVConfigService>();
    if (!service) {
        return handleMissingConfigService_(vnDATA_ERR_CONFIG_LOAD);
    }
    const Status answer =
        service->loadVariable(section, variable, kAccessName, std::strlen(kAccessName));
    // The warning has to be picked out first, since blockStatus has no case for it and would turn
    // it into plain success or a general failure.
    return answer == Code::kLoadedWithWarning ? vnDATA_WRN_CONFIG_LOAD
                                              : blockStatus(answer, vnDATA_ERR_CONFIG_LOAD);
}

Status ComponentConfigurationBase::storeVariable_(IConfigAccessor& section, const void* variable) {
    const auto service = vornCom::service<IPVConfigService>();
    if (!service) {
        return handleMissingConfigService_(vnDATA_ERR_CONFIG_SAVE);
    }
    const Status answer =
        service->storeVariable(section, variable, kAccessName, std::strlen(kAccessName));
    return blockStatus(answer, vnDATA_ERR_CONFIG_SAVE);
}

Status ComponentConfigurationBase::handleMissingConfigService_(Status failure) {
    Log::event(Code::kServiceMissing, CONFIG_LOG_SOURCE).with(IPVConfigService::kName).send();
    return failure;
}

}  // namespace vorn::Internal
