#pragma once

#include <llvm/ADT/StringRef.h>

#include <string>
#include <vector>

#include "model/UnitConverter.h"
#include "platform/ConfigService.h"

namespace vorn::VnData {

// One row of a user-defined PDF header.
struct HeaderRow {
    std::string text;
    bool horizontalRule = false;
};

// A recorder's settings, as in VnDataRecorderConfigType. After the first reading they change only
// in a notice, so both contexts read them without a lock, and a reference follows the changes.
class IRecorderConfiguration {
public:
    virtual ~IRecorderConfiguration() = default;

    // A key that is not set leaves its setting as it was.
    virtual Status read(const char* configName, IConfigReader& reader) = 0;

    // Follows the changes in this store from now on.
    virtual void setConfigService(IConfigService* service) = 0;

    virtual const uint32_t& maxFileSize() const = 0;  // kB
    virtual const uint32_t& maxFiles() const = 0;
    virtual uint32_t decimalDigits() const = 0;
    virtual int32_t getSaveInterval() const = 0;  // whole seconds
    virtual uint32_t bufferSize() const = 0;      // kB
    virtual bool powerFailSafe() const = 0;
    virtual const std::string& filePattern() const = 0;
    virtual const std::string& exportedFilePattern() const = 0;
    virtual const std::string& pdfFilePattern() const = 0;
    virtual const std::string& exportedPdfFilePattern() const = 0;
    virtual const std::string& timeStampPattern() const = 0;
    virtual const std::string& columnSeparator() const = 0;
    virtual std::string decimalMark() const = 0;
    virtual bool autoSave() const = 0;
    virtual bool overwriteOldestFile() const = 0;
    virtual bool saveInitialValues() const = 0;

    // Whether all the secrets that PDF recording needs could be read.
    virtual bool checkPasswordValidity() const = 0;

    // Reads the passwords of documents also for CSV recording, which needs them only for the
    // intermediate files that a PDF recorder has left. For the background.
    virtual void readPasswords() = 0;

    virtual const int32_t& fileFormat() const = 0;
    virtual const int32_t& font() const = 0;
    virtual const std::string& language() const = 0;
    virtual const int32_t& pageFormat() const = 0;
    virtual const int32_t& pageDirection() const = 0;
    virtual const int32_t& pageMargin() const = 0;
    virtual const std::string& ownerPassword() const = 0;
    virtual const std::string& userPassword() const = 0;
    virtual const bool& allowPrint() const = 0;
    virtual const bool& allowCopy() const = 0;
    virtual const bool& allowEdit() const = 0;
    virtual const int32_t& headerType() const = 0;
    virtual const std::string& headerTitle() const = 0;
    virtual const std::string& headerIcon() const = 0;
    virtual const std::vector<HeaderRow>& rows() const = 0;
    virtual int32_t unitDefinition() const = 0;
    virtual uint32_t unitDisplay() const = 0;
    virtual llvm::StringRef measSystem() const = 0;  // as the display service names it
};

// Brings `units` into line with the configuration. The measurement system stays unless `display`
// knows the configured one.
void configureUnits(UnitSettings& units, const IRecorderConfiguration& configuration,
                    const WeakServiceRef<IDisplayService>& display);

}  // namespace vorn::VnData
