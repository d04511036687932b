#pragma once

#include "engine/buffers/Fifo.h"

namespace vorn::VnData {

// What the screens read of a recorder's entries, oldest first. Of the recorder's own ring that is
// its trail: the entries of this recording, also those already saved, for as long as the ring
// keeps them. Of a ring that a caller hands over, it is what that ring holds. Without a ring, it
// is nothing.
class ShownEntries {
public:
    ShownEntries() = default;
    explicit ShownEntries(Fifo<Value>& ring) : held_(&ring), trail_(&ring) {}
    explicit ShownEntries(const IFifo<Value>& held) : held_(&held) {}

    uint32_t count() const {
        if (trail_ != nullptr) {
            return trail_->trailCount();
        }
        return held_ != nullptr ? held_->count() : 0;
    }
    bool getEntries(std::span<Value> entries, uint32_t index) const {
        if (trail_ != nullptr) {
            return trail_->getTrail(entries, index);
        }
        return held_ != nullptr && held_->getEntries(entries, index);
    }
    bool getEntry(Value& entry, uint32_t index) const { return getEntries({&entry, 1}, index); }

    // From now on, only what the ring takes from here on, or also what it holds now.
    void restart(bool withHeld) {
        if (trail_ != nullptr) {
            trail_->beginTrail(withHeld);
        }
    }

private:
    const IFifo<Value>* held_ = nullptr;
    Fifo<Value>* trail_ = nullptr;
};

}  // namespace vorn::VnData
