// The recorder's work in the cyclic task: samples and limits.

#include <algorithm>
#include <mutex>

#include "engine/DataRecorder.h"

namespace vorn::VnData {

void DataRecorder::warm() const {
    const auto* bytes = reinterpret_cast<const char*>(this);
    for (size_t line = 0; line < sizeof *this; line += WarmLines::kLine) {
        __builtin_prefetch(bytes + line, 1);
    }
    warmLines_.warm();
    const auto* row = reinterpret_cast<const char*>(nextRow_.data());
    for (size_t line = 0; line < nextRow_.size_bytes(); line += WarmLines::kLine) {
        __builtin_prefetch(row + line, 1);
    }
}

// What the call reaches through pointers, apart from the columns after the first few, which
// sampling asks for ahead of its turn, and the rows, whose place moves.
void DataRecorder::listWarmLines_() {
    warmLines_.clear();
    warmLines_.add(items_.get());
    warmLines_.add(mutex_().handle(), WarmLines::kLine);
    warmLines_.add(&columns_());
    const std::vector<Probe*>& probes = columns_().probes();
    warmLines_.add(std::span(probes).first(std::min<size_t>(probes.size(), 128)));
    for (size_t i = 0; i < std::min<size_t>(probes.size(), 4); ++i) {
        warmLines_.add(probes[i]);
    }
    warmLines_.add(recordBuffer_.get(), 2 * WarmLines::kLine);
    warmLines_.add(recordMemory_.memory(), sizeof(Header));
    warmLines_.add(viewer_.get());
    // A recording by value reads and compares the whole row in every call; the others sample in
    // place, and read these only for a row that would wrap round the end of the record buffer.
    if (isKnown(mode_) && kSampleCauses[mode_].value) {
        warmLines_.add(std::span(currentValues_));
        warmLines_.add(std::span(lastValues_.data(), lastValues_.capacity()));
    }
    warmLines_.add(std::span(followed_));
    nextRow_ = {};
}

Status DataRecorder::logByTime() {
    if (!ratingState_.isRecording || !sampleTimer_.hasReached()) {
        return 0;
    }
    sampleTimer_.restart();
    return logByTrigger();
}

// Where the row lies in one piece in the record buffer, it is sampled there, so that it is written
// to memory once rather than twice.
Status DataRecorder::logByTrigger() {
    const std::scoped_lock lock(mutex_());
    if (!ratingState_.isRecording) {
        return 0;
    }
    const uint32_t width = columns_().size();
    const std::span<Value> row =
        getCntOfPV() == 0 ? std::span<Value>()
                          : onRecordBuffer_([&](auto& buffer) { return buffer.reserveRow(width); });
    if (row.empty()) {
        const Status status = read_(Counting::Every);
        return status < 0 ? status : push_();
    }
    columns_().sample(row, Counting::Every);
    ratingState_.hasReadValues = true;
    recountAll_();
    onRecordBuffer_([&](auto& buffer) { buffer.commitRow(row.size()); });
    nextRow_ = {row.data() + row.size(), row.size()};
    show_();
    return 0;
}

Status DataRecorder::logByValue() {
    const std::scoped_lock lock(mutex_());
    if (!ratingState_.isRecording) {
        return 0;
    }
    // The first call has nothing to compare with and takes no row, so it counts nothing.
    const bool isFirst = lastValues_.size() != currentValues_.size();
    if (const Status status = read_(isFirst ? Counting::None : Counting::Changed); status < 0) {
        return status;
    }
    // The time stamp always differs.
    const bool hasChanged = !isFirst && !std::equal(currentValues_.begin() + 1,
                                                    currentValues_.end(), lastValues_.begin() + 1);
    lastValues_ = currentValues_;
    if (!hasChanged) {
        return 0;
    }
    if (!hasTakenRow_) {
        countUnchanged_();
    }
    return push_();
}

Status DataRecorder::read_(Counting counting) {
    if (getCntOfPV() == 0) {
        return vnDATA_ERR_NO_PV_REGISTERED;
    }
    columns_().sample(currentValues_, counting);
    ratingState_.hasReadValues = true;
    recountAll_();
    return 0;
}

// The first row of a recording holds every value, and a value that has not changed since the
// first call has not been counted yet.
void DataRecorder::countUnchanged_() {
    for (const auto& column : columns_().all()) {
        if (!column->hasChanged()) {
            column->updateStatistics(column->numericToDouble(column->probe().last));
        }
    }
}

Status DataRecorder::push_() {
    if (!recordBuffer_->pushRow(currentValues_)) {
        recordingAborted_.raise();
        return vnDATA_ERR_RECORD_FAILURE;
    }
    show_();
    return 0;
}

void DataRecorder::show_() {
    hasSampled_ = true;
    hasTakenRow_ = true;
    totalSamples_.increase();
    viewer_->setTotalSamples(totalSamples_.currentValue());
    if (header_ != nullptr) {
        header_->bufferEntries = totalSamples_.currentValue();
    }
}

void DataRecorder::setLimits(const double& lower, const double& upper, const char* name) {
    const std::scoped_lock lock(mutex_());
    columns_().setLimits(lower, upper, name, [this](Probe& probe) { follow_(probe); });
}

// Until a recording has read the PVs, their last values are zeros or those of an earlier one, and
// are not rated.
DataRecorderLimits::Status DataRecorder::limitStatus(const char* name) {
    if (!ratingState_.isRecording || !ratingState_.hasReadValues) {
        return DataRecorderLimits::Status::NoLimits;
    }
    const std::scoped_lock lock(mutex_());
    const uint32_t position = columns_().find(name);
    return position < columns_().size() ? columns_().probes()[position]->limitStatus()
                                        : DataRecorderLimits::Status::NoLimits;
}

// A block hands the same limits in every cycle, so only new ones change what is counted. While
// recording, the columns stay as they are: the background changes them under the lock, and only
// while nothing records. So what a block found in this recording is rated again without the lock.
DataRecorderLimits::Status DataRecorder::applyLimits(ColumnRef& column, const double& lower,
                                                     const double& upper, const char* name,
                                                     bool setsLimits) {
    DataRecorderLimits::Status status{};
    if (setsLimits && column.rates(ratingState_, lower, upper, status)) {
        return status;
    }
    if (!setsLimits && ratingState_.isRecording && column.generation == ratingState_.generation) {
        return rating_(*column.probe);
    }
    return applyLimitsLocked_(column, lower, upper, name, setsLimits);
}

DataRecorderLimits::Status DataRecorder::applyLimitsLocked_(ColumnRef& column, double lower,
                                                            double upper, const char* name,
                                                            bool setsLimits) {
    const std::scoped_lock lock(mutex_());
    const ColumnList& columns = columns_();
    if (column.generation != ratingState_.generation) {
        const uint32_t position = columns.find(name);
        column = {ratingState_.generation, position,
                  position < columns.size() ? columns.probes()[position] : &kNoProbe};
    }
    if (column.position >= columns.size()) {
        // Not a leaf: perhaps a structure or an array, whose leaves are found by their base name.
        if (setsLimits) {
            columns.setLimits(lower, upper, name, [this](Probe& probe) { follow_(probe); });
        }
        return DataRecorderLimits::Status::NoLimits;
    }
    Probe& probe = *columns.probes()[column.position];
    if (setsLimits && !(probe.isFollowed && probe.limits.areExactly(lower, upper))) {
        probe.limits = {lower, upper};
        follow_(probe);
    }
    return rating_(probe);
}

DataRecorderLimits::Status DataRecorder::rating_(const Probe& probe) const {
    if (!ratingState_.isRecording || !ratingState_.hasReadValues) {
        return DataRecorderLimits::Status::NoLimits;
    }
    return probe.isFollowed ? static_cast<DataRecorderLimits::Status>(probe.counted)
                            : probe.limitStatus();
}

// The columns do not change while recording, so the probes stay where they are until the next
// start. Room for every column is made here, so that following one later does not allocate.
void DataRecorder::followLimits_() {
    followed_.clear();
    followed_.reserve(columns_().size());
    violated_ = invalid_ = 0;
    for (Probe* probe : columns_().probes()) {
        probe->isFollowed = false;
        probe->counted = 0;
        if (probe->limits.areSet()) {
            follow_(*probe);
        }
    }
}

void DataRecorder::follow_(Probe& probe) {
    if (!ratingState_.isRecording) {
        return;  // the next start looks at every column
    }
    if (!std::exchange(probe.isFollowed, true)) {
        followed_.push_back(&probe);
    }
    if (ratingState_.hasReadValues) {
        recount_(probe);
    }
}

// `counted` is what the column adds to the figures; it follows the last value and the limits.
void DataRecorder::recount_(Probe& probe) {
    using enum DataRecorderLimits::Status;
    const DataRecorderLimits::Status now = probe.limitStatus();
    const auto before = static_cast<DataRecorderLimits::Status>(probe.counted);
    if (now == before) {
        return;
    }
    probe.counted = static_cast<uint8_t>(now);
    const auto tally = [this](DataRecorderLimits::Status status) -> uint32_t* {
        if (status == UpperViolated || status == LowerViolated) {
            return &violated_;
        }
        return status == Invalid ? &invalid_ : nullptr;
    };
    if (uint32_t* count = tally(before)) {
        --*count;
    }
    if (uint32_t* count = tally(now)) {
        ++*count;
    }
}

void DataRecorder::recountAll_() {
    for (Probe* probe : followed_) {
        recount_(*probe);
    }
}

}  // namespace vorn::VnData
