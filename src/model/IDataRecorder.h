#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "model/IDataViewer.h"
#include "model/values/Probe.h"
#include "model/variables/PvRegisterable.h"
#include "platform/ComService.h"
#include "platform/ConfigService.h"
#include "platform/DisplayService.h"

namespace vorn::VnData {

// Whether a recorder rates its columns, as the cyclic task keeps it. The columns, and with them
// the generation, change only while nothing records.
struct RatingState {
    std::atomic<bool> isRecording = false;  // also read by the background
    bool hasReadValues = false;             // in this recording
    uint32_t generation = 1;                // of the columns, for ColumnRef
    // The generation while recording, else 0: a column found in these columns is rated while it
    // equals the column's, which a steady limits block asks in one test.
    uint32_t ratedGeneration = 0;

    void start() {
        isRecording = true;
        ratedGeneration = generation;
    }
    void stop() {
        isRecording = false;
        ratedGeneration = 0;
    }
};

// The probe of a column that is not there, which nothing follows or rates: a ColumnRef points to it
// rather than to nothing, so that a steady limits block need not ask.
inline constinit const Probe kNoProbe{};

// Where a block found a column by its name, so that it need not look for it in every cycle. It
// holds for as long as the recorder's columns stay the same.
struct ColumnRef {
    uint32_t generation = 0;  // of the columns it was found in; 0 for none
    uint32_t position = 0;
    const Probe* probe = &kNoProbe;  // the column's, if there is a column of that name

    // What the recorder answers for these limits while it records and follows the column with
    // them already; false where it must be asked. The rated generation is the cyclic task's, which
    // the background's changes of the columns leave alone. A limits block asks in every call, so
    // the probe's conditions are taken together, in one branch. What is counted is NoLimits until
    // the recording has read the values, as the recorder answers then.
    bool rates(const RatingState& recorder, double lower, double upper,
               DataRecorderLimits::Status& status) const {
        if (recorder.ratedGeneration != generation) {
            return false;
        }
        if (!(probe->isFollowed & probe->limits.areExactly(lower, upper))) {
            return false;
        }
        status = static_cast<DataRecorderLimits::Status>(probe->counted);
        return true;
    }
};

// A recorder as the other blocks of its link find it. Its operations are for the cyclic task,
// unless they say otherwise.
class IDataRecorderService : public IService {
public:
    static constexpr KZ::IfIdentifierType id_{kServiceVersion, 0x72B37CB6};
    static constexpr const char* kName = "DataRecorder";

    // While recording, take a sample: when the period has passed, at once, when a value differs.
    virtual Status logByTime() = 0;
    virtual Status logByTrigger() = 0;
    virtual Status logByValue() = 0;

    // Posts a save, or an export, which leaves the rows in the buffer. `result` must be idle
    // (else Code::kCallAgain) and live until it is final.
    virtual Status saveValues(IAsyncResult* result, bool isExport) = 0;

    // Recording starts on 0 and on vnDATA_WRN_SAVE_INTERVAL.
    virtual Status start() = 0;
    virtual void stop() = 0;
    virtual bool isRecording() = 0;

    // Whether the set of files is full.
    virtual bool isRecordingDone() = 0;

    // The columns do not change during a recording, nor until its rows are saved: then a
    // registration is refused, and a removal waits for unregisterPendingPv(). The first form posts
    // the work; the other two do it, in either context.
    virtual void registerPv(IAsyncResult* result, const char* name, const char* unit,
                            const char* description, float scaling) = 0;
    virtual Status registerPv(const char* name, const char* unit, const char* description,
                              float scaling) = 0;
    virtual Status unregisterPv(const char* name) = 0;

    // The time stamp comes first. Valid while the viewer is locked.
    virtual const std::vector<const IPvRegisterable*>& listRegisteredPvs() const = 0;
    virtual IDataViewer* dataViewer() = 0;

    // For the leaf with that name, or all leaves of the PV registered under it.
    virtual void setLimits(const double& lower, const double& upper, const char* name) = 0;
    virtual DataRecorderLimits::Status limitStatus(const char* name) = 0;
};

// A recorder as its own block drives it.
class IDataRecorder : public IDataRecorderService {
public:
    // From service notices.
    virtual void setConfigService(IConfigService* service) = 0;
    virtual void setDisplayService(IDisplayService* service) = 0;

    virtual void setRecordHeader(const char* line1, const char* line2) = 0;

    // Whether a timed save is due; a yes starts the next interval.
    virtual bool savePending() = 0;

    // Whether intermediate files wait to become a document.
    virtual bool convertPending() = 0;

    // Lets the record buffer take samples again. Unless `keep`, begins a new series of files.
    virtual void reset(bool keep) = 0;
    virtual void unregisterPendingPv() = 0;
    virtual void setFileDevice(const char* name) = 0;

    virtual uint32_t getFileNumber() = 0;
    virtual uint32_t getFileSize() = 0;  // kB
    virtual std::string getFileName() = 0;
    virtual Status setTimePeriod(uint32_t milliseconds) = 0;
    virtual uint32_t getTimePeriod() = 0;
    virtual uint32_t getCntOfPV() = 0;
    virtual uint32_t getBufferSize() = 0;            // kB in use
    virtual uint32_t getCurrentBufferEntries() = 0;  // 0 when there is nothing to save
    virtual uint32_t getTotalBufferEntries() = 0;    // samples in this series

    // Whether a value is outside its limits; also keeps the alarm for that.
    virtual bool checkLimits() = 0;

    // getFileName() without an allocation, cut to fit and terminated.
    virtual void copyFileName(char* buffer, uint32_t size) = 0;

    // What a limits block does in every cycle, in one step: setLimits() if `setsLimits`, then
    // limitStatus(). `column` remembers where the name was found.
    virtual DataRecorderLimits::Status applyLimits(ColumnRef& column, const double& lower,
                                                   const double& upper, const char* name,
                                                   bool setsLimits) = 0;

    // For a limits block that rates its column in every cycle without a call.
    const RatingState& ratingState() const { return ratingState_; }

protected:
    RatingState ratingState_;
};

}  // namespace vorn::VnData
