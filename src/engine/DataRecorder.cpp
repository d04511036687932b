#include "engine/DataRecorder.h"

#include <mutex>

#include "_Shared/configuration/ConfigReaderWriter.h"
#include "_Shared/logging/Log.h"
#include "engine/buffers/Fifo.h"
#include "storage/configuration/RecorderConfiguration.h"
#include "storage/pdf/CreatePdf.h"

namespace vorn::VnData {

using MemType = BufferObject::MemTypeEnum;

DataRecorder::DataRecorder(const VnDataRecordModeEnum& mode, const char* fileDevice)
    : ServiceBase(kName), mode_(mode), device_(llvm::StringRef(fileDevice)) {}

void DataRecorder::onRegistration(IRegistry* registry) {
    info_.name = getInstanceName();
    info_.registry = registry;
    alarms_.attachTo(registry);
    limitViolated_.reset();  // an earlier recorder on the link may have left it set
    auto configuration = std::make_unique<RecorderConfiguration>(info_, *this);
    configuration->countReadsIn(fileChanges_);
    configuration_ = std::move(configuration);
    readConfiguration_(registry->getInstanceName());
    ServiceBase::onRegistration(registry);
    initialize_();
}

void DataRecorder::readConfiguration_(const char* name) {
    const ConfigReader reader(name, getInstanceName());
    const Status status =
        reader.status() < 0 ? reader.status() : configuration_->read(name, *reader.section());
    if (status < 0) {
        Log::event(status, vnDATA_ERR_CONFIG_LOAD, info_.registry).with(name).send();
    }
}

void DataRecorder::initialize_() {
    initializeRecordMemory_();
    makeRecordBuffer_();
    if (recordMemory_.isNewBuffer()) {
        recordBuffer_->clear();
    } else if (recordBuffer_->isEmpty() && recordMemory_.size() != recordSize_()) {
        renewRecordMemory_();
    }
    bufferKb_ = recordMemory_.size() / 1024;
    initializeViews_();

    // What the header says of the columns of the waiting intermediate files holds until a start
    // changes the columns. Without a header nothing is known of them.
    const bool areOthers =
        header_ == nullptr || (header_->intermediateFileNumber & kFilesOfOtherColumns) != 0;
    filesColumns_ = areOthers ? 0 : recordBuffer_->fingerprint();
    deviceInUse_ = device_;
    files_ = std::make_unique<FileConcept>(*configuration_, info_, header_, deviceInUse_, mutex_(),
                                           fileChanges_);
    fileChanges_.fetch_add(1, std::memory_order_release);
}

void DataRecorder::initialize(IStorageWriter& saveWriter, IStorageWriter& exportWriter,
                              std::unique_ptr<IFifo<Value>> buffer,
                              std::unique_ptr<IRecorderConfiguration> configuration) {
    files_ = std::make_unique<FileConcept>(saveWriter, exportWriter);
    pollsFiles_ = true;
    header_ = nullptr;
    ring_ = dynamic_cast<Fifo<Value>*>(buffer.get());
    recordBuffer_ = std::move(buffer);
    shown_ = ShownEntries(*recordBuffer_);
    configuration_ = std::move(configuration);
    bufferKb_ = configuration_->bufferSize();
    initializeViews_();
}

uint32_t DataRecorder::recordSize_() const {
    return std::min<uint32_t>(configuration_->bufferSize(), UINT16_MAX) * 1024;
}

void DataRecorder::initializeRecordMemory_() {
    const char* owner = info_.registry->getInstanceName();
    const uint32_t size = recordSize_();
    if (configuration_->powerFailSafe() || findsSurvivingRows_(owner)) {
        recordMemory_.init(owner, MemType::BatteryBacked, size);
        header_ = static_cast<Header*>(recordMemory_.memory());
        if (header_ != nullptr) {
            return;
        }
        Log::event(recordMemory_.status(), Code::kNoPowerFailSafeMemory, info_.registry).send();
    }
    recordMemory_.init(owner, MemType::Volatile, size);
}

// Without PowerFailSafe, a data object left from before that holds rows is used as if it were on:
// its rows are saved as those of a power cut are, and it goes when the recorder is torn down or
// finds it empty at a later start. Another recorder would take it up with rows newer than its own.
bool DataRecorder::findsSurvivingRows_(const char* owner) {
    if (!recordMemory_.find(owner)) {
        return false;
    }
    const Fifo<Value> rows(recordMemory_.memory(), recordMemory_.size());
    if (rows.count() > 0) {
        return true;
    }
    recordMemory_.exit();
    return false;
}

// A data object found at another size than asked for keeps its rows; found holding none, it is
// made again at the size asked for. One that was cut short, or made before BufferSize changed,
// could otherwise keep every start from saving in time, restart after restart. The recorder's own
// words go over to the new object. Should the old one outlive its deletion, it is found again and
// stays as it is.
void DataRecorder::renewRecordMemory_() {
    const Header kept = *header_;
    recordMemory_.exit();
    initializeRecordMemory_();
    makeRecordBuffer_();
    if (!recordMemory_.isNewBuffer()) {
        return;
    }
    recordBuffer_->clear();
    if (header_ != nullptr) {
        header_->fileNumber = kept.fileNumber;
        header_->intermediateFileNumber = kept.intermediateFileNumber;
        header_->bufferEntries = kept.bufferEntries;
        recordBuffer_->setFingerprint(kept.reserved);
    }
}

// The screens read the trail of the record buffer, which keeps the rows of a recording in its
// memory after they are saved, until the ring writes over them.
void DataRecorder::makeRecordBuffer_() {
    auto ring = std::make_shared<Fifo<Value>>(recordMemory_.memory(), recordMemory_.size());
    shown_ = ShownEntries(*ring);
    ring_ = ring.get();
    recordBuffer_ = std::move(ring);
}

// Builds what looks at the buffers and the configuration.
void DataRecorder::initializeViews_() {
    items_.reset(new PvItemManager(*configuration_, memory_, info_, *this));
    viewer_ = std::make_unique<DataViewer>(items_->collection(), shown_, mutex_());
    runtime_.setMaxBufferEntries(recordBuffer_->getMaxEntries());
    onColumnsChanged();
    publishSettings_();
}

Status DataRecorder::start() {
    if (const Status status = checkSecrets_(true); status < 0) {
        return status;
    }
    items_->reconfigure();
    publishSettings_();
    lastValues_.clear();

    // From here on the columns must stay the ones that the interval is reckoned for.
    const std::scoped_lock lock(mutex_());
    const Status status = planSaves_();
    if (isError(status)) {
        return status;
    }
    claimRecordBuffer_();
    sampleTimer_.restart();
    sampleTimer_.setPeriod(static_cast<int32_t>(runtime_.getTimePeriod()));
    saveTimer_.restart();
    saveTimer_.setPeriod(static_cast<int32_t>(runtime_.getSaveInterval() * 1000));
    if (getCurrentBufferEntries() > 0) {
        // Rows from before: a plant that starts again sooner than its interval must still save.
        saveTimer_.expire();
    }

    ratingState_.start();
    triesLeftFiles_ = true;
    ratingState_.hasReadValues = false;
    hasTakenRow_ = false;
    currentValues_.resize(columns_().size());
    lastValues_.reserve(columns_().size());
    shown_.restart(false);
    for (const auto& column : columns_().all()) {
        column->resetStatistics();
    }
    followLimits_();
    listWarmLines_();
    if (configuration_->saveInitialValues()) {
        logByTrigger();
    }
    return status;
}

Status DataRecorder::planSaves_() {
    runtime_.setRecordingMode(mode_);
    const Status status =
        runtime_.setSaveInterval(rowWidth_ - 1, configuration_->getSaveInterval());
    if (!configuration_->autoSave()) {
        return 0;
    }
    if (status == vnDATA_WRN_SAVE_INTERVAL) {
        Log::event(status, info_.registry).with(runtime_.getSaveInterval()).send();
    } else if (status == Code::kNoSaveIntervalPossible) {
        // The block shows only that the start was refused; this tells the buffer's kB and PVs.
        Log::event(status, info_.registry).with(recordMemory_.size() / 1024, getCntOfPV()).send();
    }
    return status;
}

// Rows of other columns would garble the new ones, in the buffer and in the current file alike.
void DataRecorder::claimRecordBuffer_() {
    if (getCntOfPV() == 0) {
        return;  // nothing will be sampled, and the PVs may yet come
    }
    const uint32_t earlier = recordBuffer_->fingerprint();
    if (holdsOtherColumns_) {
        reportDropped_(*recordBuffer_);
    }
    const uint32_t columns = columns_().fingerprint();
    if (holdsOtherColumns_ || (earlier != 0 && earlier != columns)) {
        recordBuffer_->clear();
        onColumnsChanged();
        reset(false);
    }
    // The files are set apart by the first save; until then the header must not pass them off as
    // of the new columns.
    if (filesColumns_ != columns && files_->waitingFiles().holdsFiles()) {
        markFilesOfOtherColumns_(true);
    }
    recordBuffer_->setFingerprint(columns);
}

void DataRecorder::markFilesOfOtherColumns_(bool areOthers) {
    if (header_ != nullptr) {
        const uint32_t word = header_->intermediateFileNumber;
        header_->intermediateFileNumber =
            areOthers ? word | kFilesOfOtherColumns : word & ~kFilesOfOtherColumns;
    }
}

// A start tells why it is refused; a save only when it is the first refused for that reason, since
// a due save is asked for again in every call.
// Sent before the rows go: the logbook keeps an event from the moment it is sent, as the buffer
// keeps its rows, so no cut can fall between the two.
void DataRecorder::reportDropped_(const IFifo<Value>& buffer) {
    const uint32_t held = buffer.count();
    const uint32_t width = ColumnList::rowWidthOf(buffer.fingerprint());
    const Log::EventRef event = Log::event(Code::kSurvivingRowsDropped, info_.registry);
    if (width != 0 && held % width == 0) {
        event.with(held / width);
    } else {
        event.with(held, "values");
    }
    event.send();
}

Status DataRecorder::checkSecrets_(bool isStart) {
    Status refusal = 0;
    if (files_->writesPdf() && !configuration_->checkPasswordValidity()) {
        refusal = Code::kPasswordsInvalid;
    } else if (files_->writesPdf() && !CreatePdf::arePasswordsDistinct(*configuration_)) {
        refusal = Code::kPasswordsAlike;
    }
    if (refusal != 0 && (isStart || refusal != secretsRefusal_)) {
        Log::event(refusal, info_.registry).send();
    }
    secretsRefusal_ = refusal;
    return refusal == 0 ? vnDATA_NO_ERROR : vnDATA_ERR_RECORD_FAILURE;
}

void DataRecorder::reset(bool keep) {
    const std::scoped_lock lock(mutex_());
    saveTimer_.restart();
    recordBuffer_->unlock();
    if (keep) {
        return;
    }

    recordingAborted_.reset();
    recordingCompleted_.reset();
    files_->saveWriter().reset(configuration_->overwriteOldestFile());
    files_->exportWriter().reset(false);

    // Before the first sample, the header still tells where the last run had got to.
    if (header_ != nullptr && totalSamples_.currentValue() == 0) {
        files_->saveWriter().setFileNumber(header_->fileNumber);
        files_->intermediateWriter().setFileNumber(intermediateFilesOf(*header_));
        totalSamples_.setTo(header_->bufferEntries);
        return;
    }
    totalSamples_.reset();
    if (header_ != nullptr) {
        header_->fileNumber = header_->bufferEntries = 0;
        setIntermediateFiles(*header_, 0);
    }
}

void DataRecorder::setConfigService(IConfigService* service) {
    configuration_->setConfigService(service);
}

void DataRecorder::setDisplayService(IDisplayService* service) {
    if (items_) {
        items_->setDisplayService(service);
    }
}

void DataRecorder::setRecordHeader(const char* line1, const char* line2) {
    runtime_.setLogHeader(line1, line2);
    publishSettings_();
}

void DataRecorder::setFileDevice(const char* name) {
    if (device_ != name) {
        device_ = name;
        publishSettings_();
    }
}

Status DataRecorder::setTimePeriod(uint32_t milliseconds) {
    runtime_.setRecordingMode(mode_);
    return runtime_.setTimePeriod(milliseconds);
}

void DataRecorder::publishSettings_() {
    const LineFormat& format = items_->format();
    auto settings = std::make_shared<const SaveSettings>(
        SaveSettings{format, items_->units(), runtime_.getLogHeader(format.separator), device_});
    const std::scoped_lock lock(mutex_());
    settings_.swap(settings);
}

IStorageWriter& DataRecorder::shownWriter_() {
    return configuration_->autoSave() ? files_->saveWriter() : files_->exportWriter();
}

void DataRecorder::copyFileName(char* buffer, uint32_t size) {
    shownWriter_().copyFileName(buffer, size);
}

void DataRecorder::lookAtFiles_() {
    const uint32_t changes = fileChanges_.load(std::memory_order_acquire);
    seen_ = {.changes = changes,
             .isFull = files_->saveWriter().isFull(),
             .autoSave = configuration_->autoSave()};
}

}  // namespace vorn::VnData
