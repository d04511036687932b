/*
 * Holds a reference to one data object and makes the system calls on it. Creating, looking up and
 * moving go through referTo_(), which takes the identifier, length, memory type and address from
 * the answered record. Writing and removing use that identifier, so they need an earlier success.
 * A failed call leaves the members as they were.
 */
#include "engine/buffers/BufferObject.h"

#include <algorithm>
#include <cstring>

#include "_Shared/strings/Strings.h"

namespace vorn::VnData {
namespace {

// By MemTypeEnum.
constexpr uint32_t kMemoryCodes[] = {65, 2, 3};

}  // namespace

Status BufferObject::create(const char* name, uint32_t length, MemTypeEnum type,
                            bool withChecksum) {
    return referTo_(DatObjCreate, {.name = name,
                                   .length = length,
                                   .memoryCode = getMemCode(type),
                                   .option = withChecksum ? 0 : Os::kWithoutChecksum});
}

Status BufferObject::info(const char* name) {
    return referTo_(DatObjInfo, {.name = name});
}

Status BufferObject::relocate(MemTypeEnum type) {
    // The address is taken anew from the answer, so a pointer got from data() before the move must
    // be fetched again.
    return referTo_(DatObjMove,
                    {.ident = ident_, .length = length_, .memoryCode = getMemCode(type)});
}

Status BufferObject::write(uint32_t offset, const void* data, uint32_t length) const {
    DataObjectWriteCall call{.ident = ident_, .offset = offset, .source = data, .length = length};
    return Os::complete(DatObjWrite, call);
}

Status BufferObject::remove() {
    DataObjectCall call{.ident = ident_};
    const Status status = Os::complete(DatObjDelete, call);
    // After a failure the identifier stays, so exists() is still true and remove() can be called
    // again.
    if (status == 0) {
        ident_ = length_ = 0;
        data_ = nullptr;
    }
    return status;
}

uint32_t BufferObject::getAlignedStringLength(const char* text) {
    // Counts the terminator and rounds up to 4: five characters make 6 bytes, which become 8.
    return align_(std::strlen(text) + 1);
}

uint32_t BufferObject::getMemCode(MemTypeEnum type) {
    return kMemoryCodes[static_cast<uint32_t>(type)];
}

BufferObject::MemTypeEnum BufferObject::getMemType(uint32_t code) {
    // The position in the table is the enum value: code 3 stands at index 2, BatteryBacked. An
    // unknown code gives Volatile.
    const auto* found = std::ranges::find(kMemoryCodes, code);
    return found == std::end(kMemoryCodes) ? MemTypeEnum::Volatile
                                           : static_cast<MemTypeEnum>(found - kMemoryCodes);
}

Status BufferObject::referTo_(void (*call)(DataObjectCall*), DataObjectCall record) {
    const char* name = record.name;
    const Status status = Os::complete(call, record);
    if (status == 0) {
        ident_ = record.ident;
        length_ = record.length;
        type_ = getMemType(record.memoryCode);
        data_ = static_cast<std::byte*>(record.data);
        // A move passes no name, so the one already held stays.
        if (name != nullptr) {
            copyCString(name_, name, sizeof name_);
        }
    }
    return status;
}

}  // namespace vorn::VnData
