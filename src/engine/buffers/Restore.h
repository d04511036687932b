#pragma once

#include <bitset>

#include "engine/buffers/BufferObject.h"

namespace vorn::VnData {

// Finds an owner's data object again after a restart, or creates one. An object is named by a
// prefix, "$" and one character. It begins with an identifier and its owner's name, padded to whole
// words.
class Restore {
public:
    enum class ObjectTypeEnum : uint32_t { RecordBuffer = 2 };

    virtual ~Restore() = default;

    // Both hand the object to onBuffer(). `size` is what is to follow the object's own header.
    Status findBuffer(const char* prefix, const char* name, ObjectTypeEnum type);
    Status createBuffer(const char* prefix, const char* name, uint32_t size,
                        BufferObject::MemTypeEnum memType, bool withChecksum, ObjectTypeEnum type);

    static uint32_t getHeaderLen(const char* name);

protected:
    virtual void onBuffer(BufferObject& object) = 0;

private:
    using Marker = std::bitset<36>;

    Status createObject_(const char* objectName, const char* name,
                         BufferObject::MemTypeEnum memType, ObjectTypeEnum type, bool withChecksum,
                         uint32_t length);
    Status writeHeader_(const char* name, ObjectTypeEnum type);
    bool checkIdentifier_(const char* name, ObjectTypeEnum type) const;

    static char getCharFromIndex_(uint32_t index);
    static uint32_t getObjNameIndex_(char character);
    static int32_t getIndexFromMarker_(const Marker& used);

    BufferObject work_;
};

}  // namespace vorn::VnData
