// The recorder's work in the cyclic task: samples and limits.

#include <algorithm>
#include <mutex>

#include "engine/DataRecorder.h"

namespace vorn::VnData {

Status DataRecorder::logByTime() {
    if (!isRecording_ || !sampleTimer_.hasReached()) {
        return 0;
    }
    sampleTimer_.restart();
    return logByTrigger();
}

// Where the row lies in one piece in the record buffer, it is sampled there, so that it is written
// to memory once rather than twice.
Status DataRecorder::logByTrigger() {
    const std::scoped_lock lock(mutex_());
    if (!isRecording_) {
        return 0;
    }
    const std::span<Value> row =
        getCntOfPV() == 0 ? std::span<Value>() : recordBuffer_->reserveRow(columns_().size());
    if (row.empty()) {
        const Status status = read_(false);
        return status < 0 ? status : push_();
    }
    columns_().sample(row, false);
    hasReadValues_ = true;
    recordBuffer_->commitRow(row.size());
    return show_(row);
}

Status DataRecorder::logByValue() {
    const std::scoped_lock lock(mutex_());
    if (!isRecording_) {
        return 0;
    }
    if (const Status status = read_(true); status < 0) {
        return status;
    }
    // The first call has nothing to compare with, and the time stamp always differs.
    const bool hasChanged =
        !lastValues_.empty() &&
        !std::equal(currentValues_.begin() + 1, currentValues_.end(), lastValues_.begin() + 1);
    lastValues_ = currentValues_;
    return hasChanged ? push_() : 0;
}

Status DataRecorder::read_(bool statisticsOnChangeOnly) {
    if (getCntOfPV() == 0) {
        return vnDATA_ERR_NO_PV_REGISTERED;
    }
    columns_().sample(currentValues_, statisticsOnChangeOnly);
    hasReadValues_ = true;
    return 0;
}

Status DataRecorder::push_() {
    if (!recordBuffer_->pushRow(currentValues_)) {
        recordingAborted_.raise();
        return vnDATA_ERR_RECORD_FAILURE;
    }
    return show_(currentValues_);
}

Status DataRecorder::show_(std::span<const Value> row) {
    hasSampled_ = true;
    if (viewBuffer_ != recordBuffer_ && !viewBuffer_->pushRow(row)) {
        recordingAborted_.raise();
        return vnDATA_ERR_RECORD_FAILURE;
    }

    totalSamples_.increase();
    viewer_->setTotalSamples(totalSamples_.currentValue());
    if (header_ != nullptr) {
        header_->bufferEntries = totalSamples_.currentValue();
    }
    return 0;
}

void DataRecorder::setLimits(const double& lower, const double& upper, const char* name) {
    hasLimits_ = true;
    const std::scoped_lock lock(mutex_());
    columns_().setLimits(lower, upper, name);
}

// Until a recording has read the PVs, their last values are zeros or those of an earlier one, and
// are not rated.
DataRecorderLimits::Status DataRecorder::limitStatus(const char* name) {
    if (!isRecording_ || !hasReadValues_) {
        return DataRecorderLimits::Status::NoLimits;
    }
    const std::scoped_lock lock(mutex_());
    const uint32_t position = columns_().find(name);
    return position < columns_().size() ? columns_().probes()[position]->limitStatus()
                                        : DataRecorderLimits::Status::NoLimits;
}

bool DataRecorder::checkLimits() {
    if (!hasLimits_ || !isRecording_ || !hasReadValues_) {
        return false;
    }
    using enum DataRecorderLimits::Status;
    const std::scoped_lock lock(mutex_());
    for (const Probe* probe : columns_().probes()) {
        switch (probe->limitStatus()) {
            case UpperViolated:
            case LowerViolated:
                limitViolated_.raise();
                return true;
            case Invalid:
                limitViolated_.raise();
                break;
            case Within:
                limitViolated_.lower();
                break;
            case NoLimits:
                break;
        }
    }
    return false;
}

}  // namespace vorn::VnData
