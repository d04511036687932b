#pragma once

#include <cstdint>
#include <span>

namespace vorn::VnData {

// A ring of entries that makes room for new ones by dropping its oldest. It takes no lock; only
// count() and getMaxEntries() may be asked while another context changes it.
template <class T>
class IFifo {
public:
    virtual ~IFifo() = default;

    // Refused while locked, and by a buffer without usable entries.
    virtual bool push(const T& entry) = 0;

    // False when the buffer is empty.
    virtual bool pop() = 0;
    virtual bool pop(T& entry) = 0;
    virtual bool popAmmount(uint32_t amount) = 0;

    // Index 0 is the oldest.
    virtual bool getEntry(T& entry, uint32_t index) const = 0;

    virtual bool isEmpty() const = 0;
    virtual bool isFull() const = 0;
    virtual uint32_t count() const = 0;

    // Also zeroes the recorder's words in the header.
    virtual void clear() = 0;

    virtual uint32_t getMaxEntries() const = 0;
    virtual bool equals(const IFifo& other) const = 0;

    // False, and nothing changes, when the other holds more than fits.
    virtual bool assign(const IFifo& other) = 0;

    // Refuses and accepts pushes; this is no mutual exclusion.
    virtual void lock() = 0;
    virtual void unlock() = 0;

    // Uses as many entries as make whole rows, and answers the rows. What is held stays.
    virtual uint32_t resizeMaxEntries(uint32_t columns) = 0;

    // push() and getEntry() for several entries, all or none.
    virtual bool pushRow(std::span<const T> row) = 0;
    virtual bool getEntries(std::span<T> entries, uint32_t index) const = 0;

    // How many entries have left, in whichever way. Added to an index, it gives an entry a number
    // that stays the same for as long as the entry is held.
    virtual uint64_t departed() const = 0;

    // Of the columns that the entries belong to; 0 when unknown.
    virtual uint32_t fingerprint() const = 0;
    virtual void setFingerprint(uint32_t fingerprint) = 0;

    // pushRow() in two steps, for a row that is written in place: reserveRow() makes room as a push
    // would and answers where the entries go; commitRow() then makes them held. A row that a push
    // would refuse, or that would not lie in one piece, gets an empty span, and nothing changes.
    virtual std::span<T> reserveRow(uint32_t length) = 0;
    virtual void commitRow(uint32_t length) = 0;
};

}  // namespace vorn::VnData
