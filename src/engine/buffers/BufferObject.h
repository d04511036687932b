#pragma once

#include <cstddef>

#include "platform/DataObjects.h"

namespace vorn::VnData {

// Refers to one of the operating system's data objects. Its calls block.
class BufferObject {
public:
    enum class MemTypeEnum : uint32_t { Volatile = 0, Flash = 1, BatteryBacked = 2 };

    Status create(const char* name, uint32_t length, MemTypeEnum type, bool withChecksum);

    // Refers to the object of that name.
    Status info(const char* name);
    Status write(uint32_t offset, const void* data, uint32_t length) const;
    Status remove();
    Status relocate(MemTypeEnum type);

    bool exists() const { return ident_ != 0; }
    const char* name() const { return name_; }
    std::byte* data() const { return data_; }
    uint32_t length() const { return length_; }
    MemTypeEnum memType() const { return type_; }

    static uint32_t align_(uint32_t length) { return (length + 3) & ~3U; }
    static uint32_t getAlignedStringLength(const char* text);

    // To and from the operating system's memory codes.
    static uint32_t getMemCode(MemTypeEnum type);
    static MemTypeEnum getMemType(uint32_t code);

private:
    Status referTo_(void (*call)(DataObjectCall*), DataObjectCall record);

    uint32_t ident_ = 0;
    uint32_t length_ = 0;
    MemTypeEnum type_ = MemTypeEnum::Volatile;
    std::byte* data_ = nullptr;
    char name_[12] = {};
};

}  // namespace vorn::VnData
