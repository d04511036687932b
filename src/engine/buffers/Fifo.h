#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>

#include "_Shared/components/Hot.h"
#include "engine/buffers/IFifo.h"
#include "model/Header.h"
#include "model/values/Value.h"

namespace vorn::VnData {

// A ring in a block of memory that begins with a Header and may outlive a power failure.
//
// Power may fail between any two stores. So the two offsets alone say what is held, and each push
// or drop takes effect with the one store that moves an offset. The count only tells a full ring
// from an empty one: it falls before the read offset moves and rises after the write offset has.
template <class T>
class Fifo final : public IFifo<T> {
public:
    // Goes on with what the block holds if its header is sound, and clears it otherwise. The block
    // is not owned, and may be null.
    Fifo(void* block, uint32_t size);

    bool push(const T& entry) override { return pushRow({&entry, 1}); }
    bool pop() override { return popAmmount(1); }
    bool pop(T& entry) override { return getEntry(entry, 0) && pop(); }
    VNDATA_HOT bool popAmmount(uint32_t amount) override;
    bool getEntry(T& entry, uint32_t index) const override {
        return getEntries({&entry, 1}, index);
    }
    bool isEmpty() const override { return hasMemory_() && count() == 0; }
    bool isFull() const override { return hasMemory_() && count() >= getMaxEntries(); }

    VNDATA_HOT uint32_t count() const override {
        return std::atomic_ref(header_.entryCount).load(std::memory_order_relaxed);
    }

    void clear() override;
    VNDATA_HOT uint32_t getMaxEntries() const override {
        return usable_.load(std::memory_order_relaxed);
    }
    bool equals(const IFifo<T>& other) const override;
    bool assign(const IFifo<T>& other) override;
    void lock() override { isLocked_ = true; }
    void unlock() override { isLocked_ = false; }
    uint32_t resizeMaxEntries(uint32_t columns) override;
    VNDATA_HOT bool pushRow(std::span<const T> row) override;
    bool getEntries(std::span<T> entries, uint32_t index) const override;
    uint64_t departed() const override { return departed_; }
    uint32_t fingerprint() const override { return header_.reserved; }
    void setFingerprint(uint32_t fingerprint) override;
    VNDATA_HOT std::span<T> reserveRow(uint32_t length) override;
    VNDATA_HOT void commitRow(uint32_t length) override;

    // The trail: the entries taken since it began, oldest first, for as long as the slots hold
    // them. Entries that leave stay in their slots until the ring writes over them, so the trail
    // goes on showing what has been saved, as a ring of its own of the same size would; its
    // oldest go when it would grow beyond getMaxEntries(). A new layout that is written to ends it;
    // so does assign(), after which it begins with what the ring holds, as it does when the ring
    // is made.
    void beginTrail(bool withHeld);
    uint32_t trailCount() const { return std::min(trailLength_, getMaxEntries()); }
    bool getTrail(std::span<T> entries, uint32_t index) const;

private:
    static constexpr uint32_t kFirstOffset = sizeof(Header);
    static constexpr uint32_t kEntrySize = sizeof(T);

    bool hasMemory_() const { return &header_ != &noMemory_; }
    VNDATA_HOT bool makeRoom_(uint32_t length);
    std::byte* at_(uint32_t offset) const {
        return reinterpret_cast<std::byte*>(&header_) + offset;
    }
    uint32_t slots_() const { return (header_.endOffset - kFirstOffset) / kEntrySize; }
    VNDATA_HOT uint32_t advance_(uint32_t offset, uint32_t entries) const;
    void copyOut_(std::span<T> entries, uint32_t offset, uint32_t end) const;
    bool isSound_() const;
    void recount_();
    void layOut_(bool keepsRecorderWords);

    Header noMemory_{};
    Header& header_;
    const uint32_t capacity_;
    std::atomic<uint32_t> usable_;  // never more than the slots
    uint64_t departed_ = 0;
    bool isLocked_ = false;
    // The newest entry of the trail ends at `trailEnd_`, in slots that ended at `trailSlotsEnd_`
    // when it was written.
    uint32_t trailEnd_ = 0;
    uint32_t trailSlotsEnd_ = 0;
    uint32_t trailLength_ = 0;
};

extern template class Fifo<Value>;

}  // namespace vorn::VnData
