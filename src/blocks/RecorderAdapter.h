#pragma once

#include <llvm/ADT/SmallString.h>

#include "_Shared/components/ComponentBase.h"
#include "_Shared/components/Hot.h"
#include "blocks/Command.h"
#include "blocks/Faceplates.h"
#include "blocks/IecText.h"
#include "engine/DataRecorder.h"

namespace vorn::VnData {

// The component behind VnDataRecorder. It publishes a recording engine on its link, turns the
// block's inputs into calls of that engine, and shows the engine's figures.
class VnDataRecorderAdapter final
    : public ComponentBase<struct VnDataRecorder, ComponentPolicies::SingleCommand> {
public:
    // The engine works on its file device from its creation on.
    struct Inputs {
        explicit Inputs(const struct VnDataRecorder& fb);
        llvm::SmallString<kLongestDeviceName + 1> deviceName;
    };
    void takeInputs(Inputs&& inputs) { fileDeviceCache_ = inputs.deviceName; }

    const char* componentName() const override { return "vndatarecorder"; }
    ComponentType::Enum componentType() const override { return ComponentType::Main; }
    VNDATA_HOT void run() override;
    void onService(KZ::IAbstractService* service) override;
    Status onCreated() override;
    bool onBeforeActive(bool disabling) override;
    bool onBeforeShutdown() override;
    WebHandler webHandler() override { return webServiceFBVnDataRecorder; }

private:
    VNDATA_HOT void recordCmd_();
    void recordCmdRisingEdge_();
    void recordCmdFallingEdge_();
    VNDATA_HOT void handleRecordingFinished_();
    Status updateSamplingTime_();
    void updateHeader_();
    Status updateFileDevice_();
    VNDATA_HOT void tryLog_();
    VNDATA_HOT Status log_(VnDataRecordModeEnum mode);

    VNDATA_HOT void checkSaveExport_();
    VNDATA_HOT bool isSaveDue_();
    void saveData_();
    void exportData_();
    Status post_(bool isExport);
    VNDATA_HOT void exportCmdFallingEdge_();
    void updateSaveExportStatus_();

    VNDATA_HOT void errorResetCmd_();
    VNDATA_HOT void updateInfoStructure_();
    VNDATA_HOT bool hasFinished_();
    void clearInfoStruct_();
    void clearOutputs_();

    bool isSaveIdle_() const { return saveResult_.state() == AsyncState::Idle; }
    bool isBufferEmpty_() const { return recorder_->getCurrentBufferEntries() == 0; }

    Command recordCommand_;
    Command exportCommand_;
    Command triggerCommand_;
    Command errorResetCommand_;
    AsyncResultSource<> saveResult_;  // of a save or an export
    AsyncResultToken<> saveToken_{saveResult_};
    VnDataRecordModeEnum latchedRecordMode_ = vnDATA_RECORD_MODE_TIME;
    DataRecorder* recorder_ = nullptr;  // the registry's
    llvm::SmallString<kLongestDeviceName + 1> fileDeviceCache_;
    bool exportRequested_ = false;
    bool isFailureShown_ = false;      // so that ErrorReset clears no failure unseen
    bool stopRequested_ = false;       // Record has fallen since the last start
    bool recordingDoneLatch_ = false;  // the set of files got full in this recording
    bool isFileShown_ = false;         // Info shows the file's figures of shownFileChanges_
    uint32_t shownFileChanges_ = 0;
};

}  // namespace vorn::VnData
