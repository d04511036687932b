/*
 * Provides the memory for one record buffer, either zeroed heap or a named data object that can be
 * found again. init() chooses by memory type, while find() only takes an object that exists. Both
 * first drop the old pointer and size, so these stay null and 0 after a failure. A data object
 * arrives in object_ through onBuffer(), and memory_ then points behind the name header.
 */
#include "engine/buffers/Backup.h"

#include "model/Header.h"

namespace vorn::VnData {

Status SramDataBuffer::init(const char* prefix, const char* name, uint32_t size,
                            BufferObject::MemTypeEnum type) {
    if (findBuffer(prefix, name, ObjectTypeEnum::RecordBuffer) == 0) {
        if (object_.length() > getHeaderLen(name) + sizeof(Header)) {
            return 0;
        }
        exit();  // it is cut off before its first entry
        object_ = {};
    }
    isNew_ = true;
    return createBuffer(prefix, name, size, type, false, ObjectTypeEnum::RecordBuffer);
}

void SramDataBuffer::exit() {
    if (object_.exists()) {
        object_.remove();
    }
}

void Backup::init(const char* name, BufferObject::MemTypeEnum type, uint32_t size) {
    heapBlock_.reset();
    memory_ = nullptr;
    size_ = 0;
    isNew_ = false;
    if (size == 0) {
        status_ = Code::kInvalidValue;
    } else if (type == BufferObject::MemTypeEnum::Volatile) {
        status_ = allocate_(size);
    } else if (type == BufferObject::MemTypeEnum::BatteryBacked) {
        status_ = attach_(name, size);
    } else {
        status_ = Code::kNotSupported;
    }
}

bool Backup::find(const char* name) {
    // A size of 0 makes init() only reset the members and set kInvalidValue, which stays as the
    // status if nothing is found.
    init(name, BufferObject::MemTypeEnum::Volatile, 0);
    if (findBuffer("vndata", name, ObjectTypeEnum::RecordBuffer) != 0 ||
        object_.length() <= getHeaderLen(name) + sizeof(Header)) {
        return false;
    }
    status_ = 0;
    memory_ = object_.data() + getHeaderLen(name);
    size_ = object_.length() - getHeaderLen(name);
    return true;
}

// Not with new, which would take even a large block from the real-time heap.
Status Backup::allocate_(uint32_t size) {
    // Zeroed memory does not pass for a sound ring header, so a Fifo made on it starts empty.
    heapBlock_.reset(std::calloc(1, size));
    if (!heapBlock_) {
        return Code::kOutOfMemory;
    }
    memory_ = heapBlock_.get();
    size_ = size;
    isNew_ = true;
    return 0;
}

Status Backup::attach_(const char* name, uint32_t size) {
    const Status status =
        SramDataBuffer::init("vndata", name, size, BufferObject::MemTypeEnum::BatteryBacked);
    if (status == 0) {
        memory_ = object_.data() + getHeaderLen(name);
        // The length comes from the object and not from `size`, since an object that is found
        // again keeps its old one.
        size_ = object_.length() - getHeaderLen(name);
    }
    return status;
}

}  // namespace vorn::VnData
