#include "blocks/RecorderAdapter.h"

#include "_Shared/logging/Log.h"
#include "_Shared/startup/VnLibrary.h"
#include "blocks/IecText.h"
#include "engine/DataRecorder.h"

namespace vorn::VnData {

VnDataRecorderAdapter::Inputs::Inputs(const struct VnDataRecorder& fb)
    : deviceName(textOf(fb.DeviceName, kLongestDeviceName)) {}

Status VnDataRecorderAdapter::onCreated() {
    recorder_ = new DataRecorder(latchedRecordMode_, fileDeviceCache_.c_str());
    const Status status =
        registry()->registerService(Tevik::Pointer<IService>(recorder_), VnLibrary::getHandle());
    if (status < 0) {
        Log::event(status, vnDATA_ERR_ACTIVATION, registry()).send();
        recorder_->remove();
        return vnDATA_ERR_ACTIVATION;
    }
    return 0;
}

void VnDataRecorderAdapter::onService(KZ::IAbstractService* service) {
    const Tevik::Pointer<KZ::IAbstractService> offered(service);
    const llvm::StringRef name = offered ? offered->getInstanceName() : "";
    if (name == IConfigService::kName) {
        recorder_->setConfigService(serviceCast<IConfigService>(offered).get());
    } else if (name == IDisplayService::kName) {
        recorder_->setDisplayService(serviceCast<IDisplayService>(offered).get());
    }
}

// The first call of the block that finds the component takes up the inputs that onCreated() left
// alone: the commands take their levels from here, so that an input that is TRUE already gives no
// rising edge.
bool VnDataRecorderAdapter::onBeforeActive(bool /*disabling*/) {
    triggerCommand_.assign(&fb()->Trigger);
    recordCommand_.assign(&fb()->Record);
    exportCommand_.assign(&fb()->SnapShot);
    errorResetCommand_.assign(&fb()->ErrorReset);
    updateHeader_();

    clearOutputs_();
    recorder_->reset(false);
    return true;
}

bool VnDataRecorderAdapter::onBeforeShutdown() {
    fb()->Record = fb()->SnapShot = false;
    clearOutputs_();
    return true;
}

// ErrorReset goes first: a Record edge of the same call then starts a recording that no failure of
// the last one stops again, and a start that fails shows why.
void VnDataRecorderAdapter::run() {
    recorder_->warm();
    errorResetCmd_();
    recordCmd_();
    if (isSaveIdle_()) {
        checkSaveExport_();
    }
    exportCmdFallingEdge_();
    if (saveResult_.isFinal()) {
        updateSaveExportStatus_();
    }
    updateInfoStructure_();

    recordCommand_.update();
    exportCommand_.update();
    triggerCommand_.update();
    errorResetCommand_.update();
}

void VnDataRecorderAdapter::recordCmd_() {
    if (recordCommand_.hasPositive()) {
        recordCmdRisingEdge_();
    }
    if (fb()->StatusID == vnDATA_ERR_FILE_SYSTEM) {
        recorder_->reset(true);
    }
    if (recordCommand_.hasHighLevel() && !recordCommand_.hasPositive() && !fb()->Error) {
        if (recorder_->isRecordingDone()) {
            fb()->RecordDone = recordingDoneLatch_ = true;
        }
        if (recorder_->isRecording()) {
            commandFinished();
        }
        if (!recordingDoneLatch_) {
            tryLog_();
        }
    }
    if (recordCommand_.hasNegative()) {
        recordCmdFallingEdge_();
    }
    handleRecordingFinished_();
}

void VnDataRecorderAdapter::recordCmdRisingEdge_() {
    latchedRecordMode_ = fb()->RecordMode;
    if (!isKnown(latchedRecordMode_)) {
        Log::event(vnDATA_ERR_ACTIVATION, registry()).send();  // once; the status shows every call
    }
    if (const Status status = updateFileDevice_(); status < 0) {
        setStatus(status);
        return;
    }
    const Status timing = updateSamplingTime_();
    updateHeader_();
    recorder_->reset(true);

    const Status status = recorder_->start();
    if (status < 0 && status != vnDATA_WRN_SAVE_INTERVAL) {
        setStatus(vnDATA_ERR_RECORD_FAILURE);
        return;
    }
    if (status < 0 && timing == 0) {
        setStatus(status);
    }
    commandStarted();
    stopRequested_ = recordingDoneLatch_ = false;
}

void VnDataRecorderAdapter::recordCmdFallingEdge_() {
    fb()->RecordDone = false;
    recorder_->stop();
    if (recorder_->isRecordingDone()) {
        clearInfoStruct_();
    }
    commandStarted();
    stopRequested_ = true;
}

void VnDataRecorderAdapter::handleRecordingFinished_() {
    if (recordCommand_.hasHighLevel() || !isSaveIdle_() || !isBufferEmpty_()) {
        return;
    }
    if (stopRequested_) {
        recorder_->unregisterPendingPv();
    }
    if (recorder_->isRecordingDone() || recordCommand_.hasNegative()) {
        clearInfoStruct_();
        if (!recorder_->convertPending()) {
            recorder_->reset(false);
        }
    }
}

Status VnDataRecorderAdapter::updateSamplingTime_() {
    if (!isTimeBased(latchedRecordMode_)) {
        recorder_->setTimePeriod(0);
        return 0;
    }
    const Status status = recorder_->setTimePeriod(std::max(fb()->SamplingTime, 0));
    if (status < 0) {
        const uint32_t period = recorder_->getTimePeriod();
        if (fb()->SamplingTime != static_cast<TIME>(period)) {
            fb()->SamplingTime = static_cast<TIME>(period);
            Log::event(vnDATA_WRN_SAMPLING_TIME, registry()).with(period).send();
        }
        setStatus(status);
    }
    return status;
}

void VnDataRecorderAdapter::updateHeader_() {
    if (const VnDataRecorderHeaderType* header = fb()->Header) {
        recorder_->setRecordHeader(textOf(header->Name).str().c_str(),
                                   textOf(header->Description).str().c_str());
    }
}

Status VnDataRecorderAdapter::updateFileDevice_() {
    const llvm::StringRef name = textOf(fb()->DeviceName, kLongestDeviceName);
    if (!name.equals_insensitive(fileDeviceCache_)) {
        fileDeviceCache_ = name;
        recorder_->setFileDevice(fileDeviceCache_.c_str());
    }
    return name.empty() ? vnDATA_ERR_INVALID_FILE_DEV : vnDATA_NO_ERROR;
}

// In mode TRIGGER a failed sample shows in the alarm only.
void VnDataRecorderAdapter::tryLog_() {
    const Status status = log_(latchedRecordMode_);
    if (status < 0 && latchedRecordMode_ != vnDATA_RECORD_MODE_TRIGGER) {
        setStatus(status);
    }
}

Status VnDataRecorderAdapter::log_(VnDataRecordModeEnum mode) {
    if (!isKnown(mode)) {
        return Code::kInvalidValue;
    }
    const SampleCauses causes = kSampleCauses[mode];
    Status status = 0;
    if (causes.trigger && triggerCommand_.hasPositive()) {
        status = recorder_->logByTrigger();
    }
    if (causes.value && status >= 0) {
        status = recorder_->logByValue();
    }
    if (causes.time && status >= 0) {
        status = recorder_->logByTime();
    }
    return status;
}

void VnDataRecorderAdapter::checkSaveExport_() {
    if (isSaveDue_()) {
        saveData_();
    } else if (exportCommand_.hasPositive()) {
        exportData_();
    }
}

bool VnDataRecorderAdapter::isSaveDue_() {
    const bool isDone = recorder_->isRecordingDone();
    if ((isDone || stopRequested_) && !isBufferEmpty_()) {
        return true;
    }
    if (recorder_->savePending() && recordCommand_.hasHighLevel()) {
        return true;
    }
    if (recordCommand_.hasNegative() && recorder_->getTotalBufferEntries() != 0 && !isDone) {
        return true;
    }
    return stopRequested_ && !recorder_->isRecording() && recorder_->convertPending();
}

void VnDataRecorderAdapter::saveData_() {
    post_(false);
}

void VnDataRecorderAdapter::exportData_() {
    exportRequested_ = post_(true) >= 0;
    if (exportRequested_) {
        commandStarted();
    }
}

Status VnDataRecorderAdapter::post_(bool isExport) {
    Status status = updateFileDevice_();
    if (status >= 0) {
        status = recorder_->saveValues(&saveToken_, isExport);
    }
    if (status < 0) {
        // While a recording runs there is no command left to fail, yet the refusal must show.
        using enum ComponentPolicies::CommandState;
        const bool hasCommand = commandState() != Finished && commandState() != Acknowledged;
        hasCommand ? commandFailed(status) : setStatus(status);
    }
    return status;
}

void VnDataRecorderAdapter::exportCmdFallingEdge_() {
    if (exportCommand_.hasNegative()) {
        fb()->SnapShotDone = false;
        if (!recordCommand_.hasHighLevel()) {
            commandAbandoned();
        }
    }
}

void VnDataRecorderAdapter::updateSaveExportStatus_() {
    const bool wasExport = std::exchange(exportRequested_, false);
    const bool isDone = saveResult_.state() == AsyncState::Completed;
    if (!isDone) {
        setStatus(saveResult_.result());
        if (isError(saveResult_.result())) {
            recorder_->stop();
            isFailureShown_ = true;
            return;  // the result stays, and holds up further saves, until ErrorReset
        }
    }
    // A warning has left the rows saved: the recording ends as after a save without one.
    if (wasExport) {
        fb()->SnapShotDone = isDone;
    } else if (!recordCommand_.hasHighLevel() && isBufferEmpty_() && !recorder_->convertPending()) {
        // The document of the text that waits still belongs to this series.
        recorder_->unregisterPendingPv();
        recorder_->reset(false);
        clearInfoStruct_();
    }
    saveResult_.reset();
}

void VnDataRecorderAdapter::errorResetCmd_() {
    if (!errorResetCommand_.hasPositive()) {
        return;
    }
    if (fb()->StatusID < 0) {
        clearStatus();
    }
    if (std::exchange(isFailureShown_, false)) {
        saveResult_.reset();
    }
}

void VnDataRecorderAdapter::updateInfoStructure_() {
    if (hasFinished_()) {
        commandFinished();
        fb()->Recording = false;
    } else if (recorder_->isRecording() && !recordCommand_.hasPositive()) {
        fb()->Recording = true;
    }

    VnDataRecorderInfoType& info = fb()->Info;
    info.RegisteredPVCount = recorder_->getCntOfPV();
    info.CurrentBufferSize = recorder_->getBufferSize();
    info.TotalSamples = recorder_->getTotalBufferEntries();
    // The file's figures change with a save, seldom, and asking for them takes the lock.
    const uint32_t fileChanges = recorder_->fileChanges();
    if (!isFileShown_ || fileChanges != shownFileChanges_) {
        isFileShown_ = true;
        shownFileChanges_ = fileChanges;
        info.CurrentFileSize = recorder_->getFileSize();
        info.FileCount = recorder_->getFileNumber();
        recorder_->copyFileName(info.CurrentFileName, sizeof info.CurrentFileName);
    }
    info.ValueOutsideLimits = recorder_->checkLimits();
}

bool VnDataRecorderAdapter::hasFinished_() {
    const bool isRecording = recorder_->isRecording();
    if (!isRecording && fb()->Error) {
        return true;
    }
    return (fb()->RecordDone || !isRecording) && isSaveIdle_() && isBufferEmpty_() &&
           !recorder_->convertPending();
}

void VnDataRecorderAdapter::clearInfoStruct_() {
    VnDataRecorderInfoType& info = fb()->Info;
    info.FileCount = info.CurrentBufferSize = info.RegisteredPVCount = 0;
    info.CurrentFileSize = info.TotalSamples = 0;
    std::ranges::fill(info.CurrentFileName, '\0');
    isFileShown_ = false;
}

void VnDataRecorderAdapter::clearOutputs_() {
    fb()->Recording = fb()->RecordDone = fb()->SnapShotDone = false;
    clearInfoStruct_();
}

}  // namespace vorn::VnData
