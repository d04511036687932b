/*
 * Forwards section and configuration requests to the configuration service and keeps the answer in
 * one shared status. The reader and the writer chain their steps in the constructor, where the
 * first failure stops the chain and stays as the status. The section pointer they obtain belongs
 * to the object until its destructor, or the writer's save, hands it back to the service.
 */
#include "_Shared/configuration/ConfigReaderWriter.h"

#include "_Shared/services/Com.h"

namespace vorn {

// The status is initialised from service_, which works because service_ is declared before it.
ConfigReaderWriterBase::ConfigReaderWriterBase(const char* configurationName)
    : service_(vornCom::service<IConfigService>()),
      status_(service_ ? 0 : Code::kServiceMissing),
      configurationName_(configurationName) {}

Status ConfigReaderWriterBase::createConfiguration(const char* typeName) {
    if (service_) {
        status_ = service_->createConfiguration(configurationName_, typeName);
    }
    return status_;
}

Status ConfigReaderWriterBase::createSection(const char* sectionName) {
    if (service_) {
        status_ = service_->createSection(configurationName_, sectionName);
    }
    return status_;
}

Status ConfigReaderWriterBase::deleteConfiguration() {
    if (service_) {
        status_ = service_->deleteConfiguration(configurationName_);
    }
    return status_;
}

ConfigReader::ConfigReader(const char* configurationName, const char* sectionName)
    : ConfigReaderWriterBase(configurationName) {
    if (createSection(sectionName) >= 0) {
        accessSection(sectionName);
    }
}

ConfigReader::~ConfigReader() {
    // An open section implies a service, since only accessSection sets the pointer, so service_
    // needs no test here.
    if (section_ != nullptr) {
        service_->closeSection(section_);
    }
}

Status ConfigReader::accessSection(const char* sectionName) {
    if (section_ != nullptr) {
        return 0;
    }
    if (service_) {
        section_ = service_->openReadSection(configurationName_, sectionName, 0);
        status_ = section_ != nullptr ? 0 : Code::kNoSectionOpen;
    }
    return status_;
}

ConfigWriter::ConfigWriter(const char* configurationName, const char* sectionName,
                           const char* typeName)
    : ConfigReaderWriterBase(configurationName) {
    // With a null type name this is true without a call, and the status stays as the base
    // constructor left it.
    const bool configured = typeName == nullptr || createConfiguration(typeName) >= 0;
    if (configured && createSection(sectionName) >= 0) {
        accessSection(sectionName);
    }
}

ConfigWriter::~ConfigWriter() {
    if (section_ != nullptr) {
        service_->closeSection(section_);
    }
}

Status ConfigWriter::accessSection(const char* sectionName) {
    if (section_ != nullptr) {
        return 0;
    }
    if (service_) {
        section_ = service_->openWriteSection(configurationName_, sectionName, 0);
        status_ = section_ != nullptr ? 0 : Code::kNoSectionOpen;
    }
    return status_;
}

Status ConfigWriter::save() {
    if (!service_) {
        return Code::kServiceMissing;
    }
    // The member is emptied as the section is closed, so that the destructor does not close it a
    // second time.
    service_->closeSection(std::exchange(section_, nullptr));
    return service_->saveConfiguration(configurationName_);
}

}  // namespace vorn
