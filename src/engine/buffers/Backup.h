#pragma once

#include <cstdlib>
#include <memory>

#include "engine/buffers/Restore.h"

namespace vorn::VnData {

// The data object of a record buffer.
class SramDataBuffer : public Restore {
public:
    // An object that is found again keeps the size that it has.
    Status init(const char* prefix, const char* name, uint32_t size,
                BufferObject::MemTypeEnum type);

    // Deletes the object.
    void exit();

protected:
    void onBuffer(BufferObject& object) override { object_ = object; }

    BufferObject object_;
    bool isNew_ = false;
};

// The memory of one buffer: zeroed heap, or a data object. Either goes with the Backup, so a data
// object is found again only when its recorder was not torn down. For the background.
class Backup final : public SramDataBuffer {
public:
    Backup() = default;
    ~Backup() override { exit(); }

    // After a failure it may be tried again, with another type.
    void init(const char* name, BufferObject::MemTypeEnum type, uint32_t size);

    // Takes the data object of that name, if there is one, and creates none.
    bool find(const char* name);

    Status status() const { return status_; }
    bool isNewBuffer() const { return isNew_; }

    // Null and 0 after a failure.
    void* memory() const { return memory_; }
    uint32_t size() const { return size_; }

private:
    Status allocate_(uint32_t size);
    Status attach_(const char* name, uint32_t size);

    Status status_ = 0;
    std::unique_ptr<void, void (*)(void*)> heapBlock_{nullptr, std::free};
    void* memory_ = nullptr;
    uint32_t size_ = 0;
};

}  // namespace vorn::VnData
