/*
 * Fills a recorder's settings from a configuration reader, at first and again whenever a notice
 * for this recorder arrives. The callback filters the notices, has read() take over the new
 * values, and then resets an idle recorder. read() goes through the keys in an order that matters:
 * values derived from a setting, or read depending on it, come after it. Nested groups are entered
 * and left by scope, so the keys looked up in between belong to the group that is open at that
 * moment.
 */
#include "storage/configuration/RecorderConfiguration.h"

#include <llvm/ADT/StringSwitch.h>

#include "_Shared/logging/Log.h"
#include "_Shared/strings/Strings.h"
#include "storage/configuration/Secrets.h"

namespace vorn::VnData {
namespace {

constexpr uint32_t kLargeBufferSize = 1000;
constexpr size_t kLongestRow = 100;

// Stands in a group for as long as it lives.
class Group {
public:
    Group(IConfigReader& reader, const char* name)
        : reader_(reader), exists_(reader.enterGroup(name) == 0) {}
    // A copy would leave the same group twice, and the reader would then stand one level too high.
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;
    // Leaves even after a failed entry, so that each enterGroup() is paired with one leaveGroup().
    ~Group() { reader_.leaveGroup(); }

    bool exists() const { return exists_; }

private:
    IConfigReader& reader_;
    bool exists_;
};

// The format is read key by key; its group has nothing to say to a visitor.
class FileFormat final : public IConfigVisitor {
public:
    bool enterGroup(const char* /*name*/) override { return true; }
    bool leaveGroup() override { return true; }
    bool property(IConfigProperty& /*property*/) override { return true; }
};

// The type of the setting picks the accessor. Whatever is not bool, int32_t or uint32_t is read as
// text, so a setting of another number type needs a branch of its own.
template <class T>
void assign(T& setting, IConfigReader& reader, const char* key) {
    IConfigProperty& property = reader.property(key);
    if (!property.isSet()) {
        return;
    }
    if constexpr (std::is_same_v<T, bool>) {
        setting = property.asBool(false);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        setting = property.asInt(0);
    } else if constexpr (std::is_same_v<T, uint32_t>) {
        setting = property.asUint(0);
    } else {
        setting = property.asText("");
    }
}

// The number of rows read so far is the index of the next element: "[0]", then "[1]". The list
// ends at the first element that is absent or has no text, even if that one asks for a rule: of
// the texts "A", "" and "C" only "A" is kept.
std::vector<HeaderRow> readRows(IConfigReader& reader) {
    std::vector<HeaderRow> rows;
    const Group array(reader, "Row");
    while (array.exists()) {
        const Group element(reader, ('[' + std::to_string(rows.size()) + ']').c_str());
        if (!element.exists()) {
            break;
        }
        HeaderRow row;
        row.horizontalRule = reader.property("HorizontalRule").asBool(false);
        row.text = reader.property("Text").asText("");
        if (row.text.empty()) {
            break;
        }
        // A row of 100 bytes stays whole; from 101 on it is shortened with a limit of 99.
        if (row.text.size() > kLongestRow) {
            row.text.resize(fittingText(row.text, kLongestRow - 1).size());
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

void ConfigCallback::onData(const char* configuration, const char* section, IConfigReader& reader) {
    if (llvm::StringRef(configuration) != info_.registry->getInstanceName() ||
        info_.name != section) {
        return;
    }
    // Comes before the reset, so that a new series begins with the new settings.
    record_.read(configuration, reader);
    // A recording that has ended is not finished while its rows or its document wait: the new
    // series begins once they are written.
    if (!recorder_.isRecording() && recorder_.getCurrentBufferEntries() == 0 &&
        !recorder_.convertPending()) {
        recorder_.reset(false);
    }
}

// The service was given the address of a member, so it must drop it before the object goes. If the
// service went first, there is nothing to take back.
RecorderConfiguration::~RecorderConfiguration() {
    if (const auto service = configService_.lock()) {
        service->removeConfigCallback(info_.registry->getInstanceName(), info_.name.c_str(),
                                      &callback_);
    }
}

void RecorderConfiguration::setConfigService(IConfigService* service) {
    configService_.assign(service);
    if (const auto held = configService_.lock()) {
        held->addConfigCallback(info_.registry->getInstanceName(), info_.name.c_str(), &callback_);
    }
}

Status RecorderConfiguration::read(const char* configName, IConfigReader& reader) {
    configName_ = configName;
    assign(decimalDigits_, reader, "DecimalDigits");
    assign(filePattern_, reader, "FileNamePattern");
    // Needs the file pattern just read, and comes before any reader can be told of the new
    // settings by the count below.
    derivePatterns_();
    assign(timeStampPattern_, reader, "TimeStampPattern");
    assign(columnSeparator_, reader, "ColumnSeparator");
    assign(decimalMark_, reader, "DecimalMark");
    assign(bufferSize_, reader, "BufferSize");
    // Only reports: the size is used as configured, and 1000 itself raises no event.
    if (bufferSize_ > kLargeBufferSize) {
        Log::event(Code::kLargeBuffer, info_.registry).send();
    }
    assign(powerFailSafe_, reader, "PowerFailSafe");
    assign(maxFiles_, reader, "MaxNumberOfFiles");
    assign(maxFileSize_, reader, "MaxFileSize");
    assign(saveIntervalMs_, reader, "SaveInterval");
    assign(autoSave_, reader, "AutoSave");
    assign(overwriteOldestFile_, reader, "OverwriteOldestFile");
    assign(saveInitialValues_, reader, "SaveInitialValues");
    readFormat_(configName, reader);
    readUnitDefinition_(reader);
    // Counted last and with release order: whoever loads the new count with acquire order also
    // sees the settings stored before it.
    if (readCount_ != nullptr) {
        readCount_->fetch_add(1, std::memory_order_release);
    }
    return 0;
}

// From "log.csv" come "log.pdf", "Exportedlog.csv" and "Exportedlog.pdf". The PDF name drops
// everything from the first ".csv" on; a pattern without it is kept whole and gets ".pdf"
// appended.
void RecorderConfiguration::derivePatterns_() {
    constexpr const char* kExportPrefix = "Exported";
    pdfFilePattern_ = filePattern_.substr(0, filePattern_.find(".csv")) + ".pdf";
    exportedFilePattern_ = kExportPrefix + filePattern_;
    exportedPdfFilePattern_ = kExportPrefix + pdfFilePattern_;
}

void RecorderConfiguration::readFormat_(const char* configName, IConfigReader& reader) {
    const Group group(reader, "Format");
    FileFormat visitor;
    reader.accept(visitor);

    assign(fileType_, reader, "FileType");
    assign(font_, reader, "Font");
    assign(language_, reader, "Language");
    assign(pageFormat_, reader, "PageFormat");
    assign(pageDirection_, reader, "PageDirection");
    assign(pageMargin_, reader, "PageMargin");
    // Tests the type assigned above, or the earlier one if the key is not set.
    if (fileType_ != vnDATA_FILE_TYPE_CSV) {
        readPasswords_(configName);
    }
    assign(allowPrint_, reader, "AllowPrint");
    assign(allowCopy_, reader, "AllowCopy");
    assign(allowEdit_, reader, "AllowEdit");
    readHeader_(reader);
}

// A password that cannot be read keeps its previous value, and an owner password that is then
// empty gives way to the default one. The flag still demands that all four secrets were read this
// time, so it can be false while older passwords stay in use.
void RecorderConfiguration::readPasswords_(const char* configName) {
    const auto owner = SecurePassword::read(configName, "DataRecorder/Format/OwnerPassword");
    const auto user = SecurePassword::read(configName, "DataRecorder/Format/UserPassword");
    const auto defaultOwner = SecurePassword::defaultOwnerPassword();

    ownerPassword_ = owner.value_or(ownerPassword_);
    userPassword_ = user.value_or(userPassword_);
    if (ownerPassword_.empty()) {
        ownerPassword_ = defaultOwner.value_or("");
    }
    secretsRead_ = owner && user && defaultOwner && SecurePassword::keyPhrase();
}

void RecorderConfiguration::readHeader_(IConfigReader& reader) {
    const Group group(reader, "Header");
    assign(headerType_, reader, "Type");
    assign(headerTitle_, reader, "Title");
    assign(headerIcon_, reader, "Icon");
    // Replaced as a whole, unlike the settings above: without a "Row" group the list becomes
    // empty.
    rows_ = readRows(reader);
}

void RecorderConfiguration::readUnitDefinition_(IConfigReader& reader) {
    const Group group(reader, "UnitDefinition");
    assign(unitDefinition_, reader, "Type");
    assign(unitDisplay_, reader, "UnitDisplay");
    // Larger values count as the full display, which keeps the setting usable as an index in
    // configureUnits().
    unitDisplay_ = std::min<uint32_t>(unitDisplay_, vnDATA_UNIT_DISPLAY_FULL);
    assign(measSystem_, reader, "MeasurementSystem");
    // Also runs when the key is not set. A name translated earlier, such as "metric", matches no
    // case and passes through unchanged, as does any other name.
    measSystem_ = llvm::StringSwitch<std::string>(measSystem_)
                      .Case("Metric", "metric")
                      .Case("Imperial", "imperial")
                      .Case("ImperialUS", "imperial-us")
                      .Default(measSystem_);
}

}  // namespace vorn::VnData
