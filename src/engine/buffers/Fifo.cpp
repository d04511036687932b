/*
 * Keeps a ring of entries in a caller's block so that it can be taken up again after a restart.
 * The constructor checks the header, then recounts a sound ring or lays out an empty one. Pushes
 * make room, fill slots and end in commitRow(); drops go through popAmmount(). New entries are
 * held only once the header words are stored, so the order of the commit() calls matters. The
 * trail lives in members beside the ring and reads the same slots, even after entries have left.
 */
#include "engine/buffers/Fifo.h"

#include <algorithm>
#include <cstring>

namespace vorn::VnData {
namespace {

// Stores a word of the header, after all stores before it and before all stores after it.
void commit(uint32_t& word, uint32_t value) {
    std::atomic_ref(word).store(value, std::memory_order_release);
    // The release store keeps earlier stores ahead of it but would let later ones move up; the
    // fence stops the compiler from doing that.
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

}  // namespace

template <class T>
Fifo<T>::Fifo(void* block, uint32_t size)
    : header_(block != nullptr && size >= kFirstOffset ? *static_cast<Header*>(block) : noMemory_),
      capacity_(hasMemory_() ? (size - kFirstOffset) / kEntrySize : 0),
      usable_(capacity_) {
    if (isSound_()) {
        // The stored count may be one step behind the offsets, so it is corrected before
        // resizeMaxEntries() relies on it.
        recount_();
        resizeMaxEntries(1);
    } else {
        clear();
    }
    beginTrail(true);
}

template <class T>
bool Fifo<T>::pushRow(std::span<const T> row) {
    const uint32_t length = row.size();
    if (!makeRoom_(length)) {
        return false;
    }
    const uint32_t offset = header_.writeOffset;
    // With 2 slots left before the end, a row of 5 puts 2 entries there and 3 at the first slot.
    const uint32_t beforeWrap = std::min(length, (header_.endOffset - offset) / kEntrySize);
    std::memcpy(at_(offset), row.data(), beforeWrap * kEntrySize);
    if (beforeWrap < length) {
        std::memcpy(at_(kFirstOffset), &row[beforeWrap], (length - beforeWrap) * kEntrySize);
    }
    commitRow(length);
    return true;
}

template <class T>
std::span<T> Fifo<T>::reserveRow(uint32_t length) {
    const uint32_t offset = header_.writeOffset;
    const bool isInOnePiece = (header_.endOffset - offset) / kEntrySize >= length;
    // The test for one piece comes first because makeRoom_() may drop entries, and a refused row
    // must change nothing. Dropping moves only the read offset, so `offset` stays right.
    if (!isInOnePiece || !makeRoom_(length)) {
        return {};
    }
    return {reinterpret_cast<T*>(at_(offset)), length};
}

template <class T>
void Fifo<T>::commitRow(uint32_t length) {
    const uint32_t offset = header_.writeOffset;
    // The trail goes on only if this row follows its newest entry in the same layout; otherwise it
    // starts over with this row.
    const bool continuesTrail = offset == trailEnd_ && header_.endOffset == trailSlotsEnd_;
    trailLength_ = std::min((continuesTrail ? trailLength_ : 0) + length, slots_());
    trailEnd_ = advance_(offset, length);
    trailSlotsEnd_ = header_.endOffset;
    // The write offset goes first. Were the count raised first in an empty ring, a power failure
    // between the two would leave equal offsets with a count above 0, which recount_() takes for a
    // full ring.
    commit(header_.writeOffset, trailEnd_);
    commit(header_.entryCount, count() + length);
}

template <class T>
void Fifo<T>::beginTrail(bool withHeld) {
    trailEnd_ = header_.writeOffset;
    trailSlotsEnd_ = header_.endOffset;
    trailLength_ = withHeld ? count() : 0;
}

template <class T>
bool Fifo<T>::getTrail(std::span<T> entries, uint32_t index) const {
    const uint32_t held = trailCount();
    if (index >= held || entries.size() > held - index) {
        return false;
    }
    const uint32_t back = (held - index) * kEntrySize;
    // With 10 slots, a trail ending before slot 2 and 4 entries to go back, the start is 2 + 10 -
    // 4 = slot 8. The end noted with the trail is used, since the ring may have a new layout by
    // now.
    const uint32_t offset = trailEnd_ - kFirstOffset >= back
                                ? trailEnd_ - back
                                : trailEnd_ + (trailSlotsEnd_ - kFirstOffset) - back;
    copyOut_(entries, offset, trailSlotsEnd_);
    return true;
}

// Drops the oldest entries if the row would not fit otherwise.
template <class T>
bool Fifo<T>::makeRoom_(uint32_t length) {
    if (isLocked_ || getMaxEntries() < std::max(length, 1U)) {
        return false;
    }
    if (count() + length > getMaxEntries()) {
        // Drops as many entries as the new row has, not just those in the way, so a ring of equal
        // rows still begins with a whole row.
        popAmmount(length);
    }
    return true;
}

template <class T>
bool Fifo<T>::popAmmount(uint32_t amount) {
    const uint32_t held = count();
    if (held == 0) {
        return false;
    }
    amount = std::min(amount, held);
    // The count falls first. If the last entry's read offset moved while the count was still 1, a
    // restart would see equal offsets and a nonzero count, and bring back a full ring of old
    // entries.
    commit(header_.entryCount, held - amount);
    commit(header_.readOffset, advance_(header_.readOffset, amount));
    departed_ += amount;
    return true;
}

template <class T>
bool Fifo<T>::getEntries(std::span<T> entries, uint32_t index) const {
    if (index >= count() || entries.size() > count() - index) {
        return false;
    }
    copyOut_(entries, advance_(header_.readOffset, index), header_.endOffset);
    return true;
}

// From the slot at `offset` on, wrapping where the slots `end`.
template <class T>
void Fifo<T>::copyOut_(std::span<T> entries, uint32_t offset, uint32_t end) const {
    const uint32_t length = entries.size();
    const uint32_t beforeWrap = std::min(length, (end - offset) / kEntrySize);
    std::memcpy(entries.data(), at_(offset), beforeWrap * kEntrySize);
    if (beforeWrap < length) {
        std::memcpy(&entries[beforeWrap], at_(kFirstOffset), (length - beforeWrap) * kEntrySize);
    }
}

template <class T>
void Fifo<T>::clear() {
    departed_ += count();
    layOut_(false);
}

template <class T>
bool Fifo<T>::equals(const IFifo<T>& other) const {
    T own;
    T others;
    for (uint32_t i = 0; getEntry(own, i); ++i) {
        if (!other.getEntry(others, i) || own != others) {
            return false;
        }
    }
    // The loop ends with this ring's entries, so a longer `other` shows only in the counts.
    return count() == other.count();
}

template <class T>
bool Fifo<T>::assign(const IFifo<T>& other) {
    const uint32_t length = other.count();
    if (length > getMaxEntries()) {
        return false;
    }
    clear();
    beginTrail(false);  // its slots are written over
    if (length == 0) {
        return true;
    }
    if (isLocked_ || !other.getEntries({reinterpret_cast<T*>(at_(kFirstOffset)), length}, 0)) {
        return false;
    }
    commit(header_.writeOffset, advance_(kFirstOffset, length));
    commit(header_.entryCount, length);
    beginTrail(true);
    return true;
}

// The ring can only grow beyond its slots while it is empty.
template <class T>
uint32_t Fifo<T>::resizeMaxEntries(uint32_t columns) {
    columns = std::max(columns, 1U);
    const uint32_t rows = (count() == 0 ? capacity_ : slots_()) / columns;
    // 100 entries in rows of 7 columns give 14 rows and 98 usable entries. With more columns than
    // entries nothing is usable, and pushes are refused.
    usable_ = rows * columns;
    if (getMaxEntries() > slots_()) {
        layOut_(true);
    }
    return rows;
}

template <class T>
void Fifo<T>::setFingerprint(uint32_t fingerprint) {
    commit(header_.reserved, fingerprint);
}

template <class T>
uint32_t Fifo<T>::advance_(uint32_t offset, uint32_t entries) const {
    const uint32_t bytes = entries * kEntrySize;
    const uint32_t toEnd = header_.endOffset - offset;
    // Reaching the end exactly gives the first slot, so an offset never rests on the end, which
    // isSound_() would reject. One wrap is enough for up to a full ring of entries.
    return bytes < toEnd ? offset + bytes : kFirstOffset + (bytes - toEnd);
}

template <class T>
bool Fifo<T>::isSound_() const {
    const auto isBoundary = [](uint32_t offset) {
        return offset >= kFirstOffset && (offset - kFirstOffset) % kEntrySize == 0;
    };
    const auto isSlot = [&](uint32_t offset) {
        return isBoundary(offset) && offset < header_.endOffset;
    };
    // The end is checked before slots_() is used, as its unsigned subtraction would wrap for an
    // end below the first slot. A read offset below the end also proves at least one slot, so
    // recount_() never divides by 0.
    return header_.firstEntryOffset == kFirstOffset && isBoundary(header_.endOffset) &&
           slots_() <= capacity_ && isSlot(header_.readOffset) && isSlot(header_.writeOffset) &&
           header_.entryCount <= slots_();
}

template <class T>
void Fifo<T>::recount_() {
    const uint32_t ringBytes = slots_() * kEntrySize;
    // In a ring of 10 slots, writing at slot 2 and reading at slot 8 means (2 + 10 - 8) % 10 = 4
    // held entries.
    const uint32_t heldBytes = (header_.writeOffset + ringBytes - header_.readOffset) % ringBytes;
    const bool isFull = heldBytes == 0 && header_.entryCount != 0;
    commit(header_.entryCount, isFull ? slots_() : heldBytes / kEntrySize);
}

// Makes an empty ring of the usable entries. Until it is done, the header does not pass for sound.
template <class T>
void Fifo<T>::layOut_(bool keepsRecorderWords) {
    commit(header_.firstEntryOffset, 0);
    commit(header_.entryCount, 0);
    header_.endOffset = kFirstOffset + getMaxEntries() * kEntrySize;
    header_.writeOffset = header_.readOffset = kFirstOffset;
    if (!keepsRecorderWords) {
        header_.fileNumber = header_.intermediateFileNumber = 0;
        header_.bufferEntries = header_.reserved = 0;
    }
    commit(header_.firstEntryOffset, kFirstOffset);
}

// The header declares this instance extern, so its code comes from here; another entry type would
// need a line of its own.
template class Fifo<Value>;

}  // namespace vorn::VnData
