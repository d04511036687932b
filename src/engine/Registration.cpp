// The recorder's columns: when they may change, and what follows from a change.

#include <llvm/ADT/Hashing.h>

#include <mutex>

#include "engine/AsyncCaller.h"
#include "engine/DataRecorder.h"

namespace vorn::VnData {

void DataRecorder::registerPv(IAsyncResult* result, const char* name, const char* unit,
                              const char* description, float scaling) {
    result->started();
    std::unique_lock lock(mutex_());
    const bool isAllowed = mayChangeColumns();
    lock.unlock();

    PvRegisterable record;
    const Status status =
        isAllowed ? record.create(name, unit, description, scaling) : vnDATA_ERR_REGISTERING_PV;
    if (status < 0) {
        result->failed(status);
        return;
    }
    post_(std::make_unique<AsyncCaller::InstanceWithParamObj<DataRecorder, PvRegisterable>>(
        *this, &DataRecorder::registerPvIdle_, std::move(record), result));
}

void DataRecorder::registerPvIdle_(const PvRegisterable& record, IAsyncResult* result) {
    const Status status = registerPv(record.getName().c_str(), record.getUnit().c_str(),
                                     record.getDescription().c_str(), record.getScaling());
    status < 0 ? result->failed(status) : result->completed();
}

Status DataRecorder::registerPv(const char* name, const char* unit, const char* description,
                                float scaling) {
    unregisterPendingPv();  // or a PV that is on its way out would count as a duplicate
    return items_->registerVariable(name, unit, description, scaling);
}

Status DataRecorder::unregisterPv(const char* name) {
    if (items_->unregisterVariable(name) < 0) {
        std::list<std::string> removal{name};
        const std::scoped_lock lock(mutex_());
        pendingRemovals_.splice(pendingRemovals_.end(), removal);
    }
    return 0;
}

void DataRecorder::unregisterPendingPv() {
    std::list<std::string> removals;
    std::unique_lock lock(mutex_());
    if (pendingRemovals_.empty() || !mayChangeColumns()) {
        return;
    }
    removals.swap(pendingRemovals_);
    lock.unlock();

    if (items_->unregisterVariables({removals.begin(), removals.end()}) < 0) {
        lock.lock();
        pendingRemovals_.splice(pendingRemovals_.begin(), removals);
    }
}

const std::vector<const IPvRegisterable*>& DataRecorder::listRegisteredPvs() const {
    return items_->collection().registered();
}

// Rows from before a restart are no obstacle: they wait for their PVs to be registered again. Once
// this recorder has sampled, the newest row is always its own.
bool DataRecorder::mayChangeColumns() {
    const bool holdsOwnRows = hasSampled_ && recordBuffer_->count() > 0;
    return !ratingState_.isRecording && !holdsOwnRows && !ownFilesWait_;
}

void DataRecorder::onColumnsChanged() {
    ++ratingState_.generation;
    const uint32_t width = columns_().size();
    const uint32_t held = recordBuffer_->count();
    const uint32_t fingerprint = recordBuffer_->fingerprint();
    const bool matches = fingerprint == 0 || fingerprint == columns_().fingerprint();
    pvCount_ = columns_().records().size() - 1;
    rowWidth_ = width;
    holdsOtherColumns_ = held > 0 && (!matches || held % width != 0);
    recordBuffer_->resizeMaxEntries(width);
    viewer_->setTotalSamples(0);

    // The screens lose the rows that were saved, and get those from before a restart.
    shown_.restart(!holdsOtherColumns_);
}

}  // namespace vorn::VnData
