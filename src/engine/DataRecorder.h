#pragma once

#include <algorithm>
#include <atomic>
#include <list>
#include <memory>

#include "_Shared/components/Hot.h"
#include "_Shared/components/WarmLines.h"
#include "engine/DataViewer.h"
#include "engine/LatchedAlarm.h"
#include "engine/PvItemManager.h"
#include "engine/RuntimeCfg.h"
#include "engine/buffers/Backup.h"
#include "model/Counters.h"
#include "model/IDataRecorder.h"
#include "platform/ServiceBase.h"
#include "storage/FileConcept.h"

namespace vorn::VnData {

// The engine behind one recorder block. It samples in the cyclic task and saves in the background.
// It is of use only once it has been registered, or initialised.
//
// DataRecorder.cpp sets it up, starts and resets it; Sampling.cpp, Saving.cpp and Registration.cpp
// hold the rest.
class DataRecorder final : public ServiceBase<IDataRecorder>, private IColumnOwner {
public:
    // `mode` is read at each start, and must be there for it.
    DataRecorder(const VnDataRecordModeEnum& mode, const char* fileDevice);

    // Reads the configuration and builds the buffers and the file side. Blocks.
    void onRegistration(IRegistry* registry) override;

    // Works with the caller's parts instead. The writers must outlive the recorder.
    void initialize(IStorageWriter& saveWriter, IStorageWriter& exportWriter,
                    std::unique_ptr<IFifo<Value>> buffer,
                    std::unique_ptr<IRecorderConfiguration> configuration);

    // Asks for the memory that the call of the block is going to touch, all at once. See WarmLines.
    VNDATA_HOT void warm() const;
    VNDATA_HOT Status logByTime() override;
    VNDATA_HOT Status logByTrigger() override;
    VNDATA_HOT Status logByValue() override;
    Status saveValues(IAsyncResult* result, bool isExport) override;
    Status start() override;
    void stop() override { ratingState_.stop(); }
    VNDATA_HOT bool isRecording() override { return ratingState_.isRecording; }
    VNDATA_HOT bool isRecordingDone() override {
        const bool isFull = filesSeen_().isFull;
        if (isFull) {
            recordingCompleted_.raise();
        }
        return isFull;
    }
    void registerPv(IAsyncResult* result, const char* name, const char* unit,
                    const char* description, float scaling) override;
    Status registerPv(const char* name, const char* unit, const char* description,
                      float scaling) override;
    Status unregisterPv(const char* name) override;
    const std::vector<const IPvRegisterable*>& listRegisteredPvs() const override;
    IDataViewer* dataViewer() override { return viewer_.get(); }
    void setLimits(const double& lower, const double& upper, const char* name) override;
    DataRecorderLimits::Status limitStatus(const char* name) override;

    void setConfigService(IConfigService* service) override;
    void setDisplayService(IDisplayService* service) override;
    void setRecordHeader(const char* line1, const char* line2) override;
    VNDATA_HOT bool savePending() override {
        if (!filesSeen_().autoSave || !saveTimer_.hasReached() || getCurrentBufferEntries() == 0) {
            return false;
        }
        saveTimer_.restart();
        return true;
    }
    VNDATA_HOT bool convertPending() override;
    void reset(bool keep) override;
    void unregisterPendingPv() override;
    void setFileDevice(const char* name) override;
    VNDATA_HOT uint32_t getFileNumber() override { return shownWriter_().getFileNumber(); }
    VNDATA_HOT uint32_t getFileSize() override { return shownWriter_().getFileSize() / 1024; }
    std::string getFileName() override { return shownWriter_().getFileName(); }
    Status setTimePeriod(uint32_t milliseconds) override;
    uint32_t getTimePeriod() override { return runtime_.getTimePeriod(); }
    VNDATA_HOT uint32_t getCntOfPV() override { return pvCount_; }
    VNDATA_HOT uint32_t getBufferSize() override {
        const auto [count, capacity] = onRecordBuffer_(
            [](const auto& buffer) { return std::pair(buffer.count(), buffer.getMaxEntries()); });
        const float share = static_cast<float>(count) / static_cast<float>(std::max(capacity, 1U));
        return static_cast<uint32_t>(static_cast<double>(std::min(share, 1.0F)) * bufferKb_);
    }
    VNDATA_HOT uint32_t getCurrentBufferEntries() override {
        return holdsOtherColumns_
                   ? 0
                   : onRecordBuffer_([](const auto& buffer) { return buffer.count(); }) / rowWidth_;
    }
    VNDATA_HOT uint32_t getTotalBufferEntries() override { return totalSamples_.currentValue(); }
    VNDATA_HOT bool checkLimits() override {
        if (!ratingState_.isRecording || !ratingState_.hasReadValues) {
            return false;
        }
        if (violated_ + invalid_ > 0) {
            limitViolated_.raise();
        } else {
            limitViolated_.lower();
        }
        return violated_ > 0;
    }
    VNDATA_HOT void copyFileName(char* buffer, uint32_t size) override;
    // Grows whenever getFileNumber(), getFileSize() or getFileName() may answer otherwise.
    // Of the caller's writers, the lowest bit tells which one shows, since a change of the
    // configuration may show the other.
    VNDATA_HOT uint32_t fileChanges() {
        if (pollsFiles_) [[unlikely]] {
            return shownWriter_().changes() << 1 | uint32_t{configuration_->autoSave()};
        }
        return fileChanges_.load(std::memory_order_acquire);
    }
    VNDATA_HOT DataRecorderLimits::Status applyLimits(ColumnRef& column, const double& lower,
                                                      const double& upper, const char* name,
                                                      bool setsLimits) override;

private:
    void readConfiguration_(const char* name);
    void initialize_();
    uint32_t recordSize_() const;
    void initializeRecordMemory_();
    bool findsSurvivingRows_(const char* owner);
    void renewRecordMemory_();
    void makeRecordBuffer_();
    void initializeViews_();
    Status planSaves_();
    void claimRecordBuffer_();
    void publishSettings_();
    Status checkSecrets_(bool isStart);
    void takeHeaderValues_();
    void reportDropped_(const IFifo<Value>& buffer);
    VNDATA_HOT IStorageWriter& shownWriter_();
    struct FilesSeen;
    // A change that comes while they are asked is counted again, and is asked for in the next
    // call.
    VNDATA_HOT const FilesSeen& filesSeen_() {
        if (pollsFiles_ || fileChanges_.load(std::memory_order_acquire) != seen_.changes)
            [[unlikely]] {
            lookAtFiles_();
        }
        return seen_;
    }
    [[gnu::noinline]] void lookAtFiles_();
    KZ::Core::Mutex& mutex_() const { return items_->mutex(); }
    const ColumnList& columns_() const { return items_->collection().columns(); }

    VNDATA_HOT Status read_(Counting counting);
    void countUnchanged_();
    VNDATA_HOT Status push_();
    // Counts the row that the record buffer has just taken, which the screens then show.
    VNDATA_HOT void show_();
    void followLimits_();
    void listWarmLines_();
    VNDATA_HOT void follow_(Probe& probe);
    VNDATA_HOT void recount_(Probe& probe);
    VNDATA_HOT void recountAll_();
    [[gnu::noinline]] DataRecorderLimits::Status applyLimitsLocked_(ColumnRef& column, double lower,
                                                                    double upper, const char* name,
                                                                    bool setsLimits);
    // The state of a column as limitStatus() tells it.
    VNDATA_HOT DataRecorderLimits::Status rating_(const Probe& probe) const;

    static void post_(std::unique_ptr<IFunction> call);
    void saveIdle_(IAsyncResult* result);
    void exportIdle_(IAsyncResult* result);
    std::shared_ptr<const SaveSettings> adoptSettings_();
    Status save_(const SaveSettings& settings);
    Status write_(IFifo<Value>& buffer, IStorageWriter& writer, const SaveSettings& settings,
                  bool keep);
    Status setApartWaitingFiles_(const SaveSettings& settings);
    void markFilesOfOtherColumns_(bool areOthers);
    void reportWaitingFiles_();
    void concludeSave_(bool wroteRows);

    void registerPvIdle_(const PvRegisterable& record, IAsyncResult* result);
    bool mayChangeColumns() override;
    void onColumnsChanged() override;

    // Fixed once the recorder is set up. Each part comes after those that it refers to.
    const VnDataRecordModeEnum& mode_;
    InfoProvider info_;
    RuntimeSys task_;
    ClockMsWrapper clock_;
    MemInfoWrapper memory_;
    AlarmSystemAdapter alarms_;
    Backup recordMemory_;
    Header* header_ = nullptr;  // of the record buffer, if that outlives a power failure
    uint32_t bufferKb_ = 0;     // the size of the record buffer in force
    std::unique_ptr<IRecorderConfiguration> configuration_;
    std::shared_ptr<IFifo<Value>> recordBuffer_;
    // The record buffer as the Fifo that it is, unless initialize() was given another kind. Called
    // as a Fifo, the buffer needs no look into its table of virtual functions, a line that a call
    // after a pause of the task would wait for.
    Fifo<Value>* ring_ = nullptr;
    template <class Call>
    auto onRecordBuffer_(Call call) const -> decltype(call(*ring_)) {
        return ring_ != nullptr ? call(*ring_) : call(*recordBuffer_);
    }
    ShownEntries shown_;  // of the record buffer, for the screens
    std::unique_ptr<PvItemManager> items_;
    std::unique_ptr<DataViewer> viewer_;

    // The background's.
    std::string deviceInUse_;
    std::unique_ptr<FileConcept> files_;

    // The cyclic task's.
    RuntimeCfg runtime_{task_, info_};
    MsCounter sampleTimer_{&clock_};
    MsCounter saveTimer_{&clock_};
    Counter totalSamples_{0};
    std::string device_;
    std::vector<Value> currentValues_;
    std::vector<Value> lastValues_;
    HeaderReader headerReader_;
    bool hasTakenRow_ = false;  // in this recording
    // The columns with limits in this recording, and how many of them are not kept, so that the
    // alarm changes only when the first violation begins or the last ends.
    std::vector<Probe*> followed_;
    uint32_t violated_ = 0;
    uint32_t invalid_ = 0;
    Status secretsRefusal_ = 0;       // why the last start or save was refused for its secrets
    WarmLines warmLines_;             // of this recording
    std::span<const Value> nextRow_;  // where the record buffer takes the next row, likely
    // What the block asks of the save writer and the configuration in every call, as it was when
    // `fileChanges_` last moved. Only then are they asked again, which takes the lock and more
    // cache lines than the rest of a call.
    struct FilesSeen {
        uint32_t changes = 0;
        bool isFull = false;
        bool autoSave = false;
    };
    FilesSeen seen_{};
    bool pollsFiles_ = false;  // the caller's writers and configuration count no changes
    LatchedAlarm recordingCompleted_{alarms_, 0, "RecordingCompleted"};
    LatchedAlarm recordingAborted_{alarms_, 1, "RecordingAborted"};
    LatchedAlarm limitViolated_{alarms_, 2, "LimitViolated"};

    // Shared, and like the buffers, the header and the columns guarded by the critical section. The
    // atomic ones may also be read outside it.
    std::shared_ptr<const SaveSettings> settings_;
    std::shared_ptr<const HeaderValues> headerValues_;  // for the next document
    std::list<std::string> pendingRemovals_;
    bool hasSampled_ = false;
    bool ownFilesWait_ = false;
    uint32_t filesColumns_ = 0;  // the fingerprint of the waiting intermediate files'; 0: not known
    std::atomic<bool> triesLeftFiles_ = false;  // a CSV recorder, in the first save of a recording
    std::atomic<bool> holdsOtherColumns_ = false;  // rows from before a restart that do not fit
    std::atomic<uint32_t> pvCount_ = 0;
    // Grows after every change of what the writers show and every read of the configuration.
    std::atomic<uint32_t> fileChanges_ = 1;
    std::atomic<uint32_t> rowWidth_ = 1;  // entries: one for each column, the time stamp's too
};

}  // namespace vorn::VnData
