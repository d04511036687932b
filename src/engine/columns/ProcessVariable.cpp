/*
 * Ties a column to the PV it reads: the record keeps names and address, the numeric type
 * interprets the memory, and the probe holds the values, limits and statistics. Creation fills the
 * record first, because the later steps take their name from it. Record and probe both hold the
 * address, so moves along an array or a STRING go through setAddress().
 */
#include "engine/columns/ProcessVariable.h"

#include <algorithm>
#include <memory>
#include <type_traits>

#include "_Shared/components/ComponentPool.h"
#include "_Shared/logging/Log.h"
#include "model/variables/PvService.h"

namespace vorn::VnData {
namespace {

constexpr uint32_t kValueWidth = 5;
constexpr uint32_t kTimestampWidth = 23;

}  // namespace

// The assertion on destructors lets the deleter give the memory back without destroying the probes
// one by one. It captures the byte count because release() needs the size that was allocated.
std::shared_ptr<Probe[]> makeProbes(size_t count) {
    static_assert(std::is_trivially_destructible_v<Probe> &&
                  alignof(Probe) == ComponentPool::kLine);
    const size_t bytes = count * sizeof(Probe);
    if (bytes > ComponentPool::kLargest) {
        return std::make_shared<Probe[]>(count);
    }
    auto* probes = static_cast<Probe*>(ComponentPool::allocate(bytes));
    std::uninitialized_value_construct_n(probes, count);
    // The list's control block, which no cycle touches, comes from the heap.
    return {probes, [bytes](Probe* made) { ComponentPool::release(made, bytes); }};
}

// A failed type lookup skips the address lookup, so the event carries the status of the step that
// failed, while the caller gets vnDATA_ERR_REGISTERING_PV.
Status ProcessVariable::create(const PvRegisterable& record, const std::string& decimalMark,
                               const uint32_t& decimalDigits) {
    createDummy(record);
    const char* name = getName().c_str();
    uintptr_t address = 0;
    Status status = numeric_.create(name, getScaling(), decimalMark, decimalDigits, probe_->limits);
    fitPiece_();
    if (status >= 0) {
        status = PvService(name).getAddress(address);
    }
    if (status < 0) {
        Log::event(status, vnDATA_ERR_REGISTERING_PV, info_.registry)
            .with(record.getName().c_str())
            .send();
        return vnDATA_ERR_REGISTERING_PV;
    }
    setAddress(address);
    maxStringLength_ = kValueWidth;
    return 0;
}

void ProcessVariable::createTimestamp(const PvRegisterable& record) {
    createDummy(record);
    numeric_.createTimestamp(pattern_);
    numeric_.type().equip(*probe_);
    maxStringLength_ = kTimestampWidth;
}

void ProcessVariable::createDummy(const PvRegisterable& record) {
    if (record.getDescription() == PvRegisterable::kTimestampDescription &&
        record.getAddress() == 0) {
        record_.createTimestamp();
    } else {
        record_.create(record.getName().c_str(), record.getUnit().c_str(),
                       record.getDescription().c_str(), record.getScaling(), record.getIndex(),
                       record.getBaseName().c_str());
    }
}

void ProcessVariable::setAddress(uintptr_t address) {
    record_.setAddress(address);
    probe_->address = address;
}

uintptr_t ProcessVariable::inrementAddress(uint16_t index) {
    if (getAddress() == 0 || getDimension() < 2) {
        return getAddress();
    }
    // With 10 elements in 40 bytes, index 3 moves the column on by 12 bytes; index 10 answers the
    // address 40 bytes on, but the column stays.
    const uintptr_t element = getAddress() + elementLength_() * index;
    if (index < getDimension()) {
        setAddress(element);
    }
    return element;
}

void ProcessVariable::inrementStringAddress(uint32_t step) {
    if (getAddress() != 0 && getLength() >= 2) {
        setAddress(getAddress() + step);
        stringOffset_ += step;
        fitPiece_();
    }
}

Value ProcessVariable::getNumericValue() {
    const Value value = numeric_.getValue(getAddress());
    // The shift comes before the new value is stored, since hasChanged() compares the two; each
    // further read replaces the value compared against.
    probe_->previous = probe_->last;
    probe_->last = value;
    return value;
}

uint32_t ProcessVariable::elementLength_() const {
    return getLength() / std::max<uint32_t>(getDimension(), 1);
}

// A STRING[n] takes n + 1 bytes, and the last is no character even when it is not zero.
void ProcessVariable::fitPiece_() {
    const uint32_t characters = std::max(elementLength_(), 1U) - 1;
    // A STRING[10] has 11 bytes and 10 characters, so at offset 8 there are 2 left. The inner
    // minimum keeps the unsigned difference at 0 when the offset lies past the end.
    const uint32_t left = characters - std::min(stringOffset_, characters);
    numeric_.type().setPieceLength(std::min(left, kStringPiece));
    numeric_.type().equip(*probe_);
}

}  // namespace vorn::VnData
