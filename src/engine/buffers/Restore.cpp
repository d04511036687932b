/*
 * Finds and creates data objects by a longer name than the system's module name can show. The
 * module name is only the prefix, '$' and one character for a free index; the real name stands in
 * a header at the start of the object, behind an identifier for the type. findBuffer() compares
 * that header in each candidate, and createBuffer() takes the lowest free index and writes it.
 * Both work on work_ and hand over a finished object through onBuffer().
 */
#include "engine/buffers/Restore.h"

#include <llvm/ADT/StringExtras.h>

#include <cstring>
#include <string>
#include <vector>

namespace vorn::VnData {
namespace {

constexpr uint32_t kIdentifierBase = 0x0D503310;
// With '$' and the index character, a module name has at most 9 characters.
constexpr size_t kLongestPrefix = 7;
constexpr llvm::StringLiteral kNameCharacters = "0123456789abcdefghijklmnopqrstuvwxyz";

std::string stemOf(const char* prefix) {
    return std::string(prefix) + '$';
}

std::vector<ModuleListEntry> modulesNamed(llvm::StringRef stem) {
    std::vector<ModuleListEntry> modules;
    ModuleListEntry entry{};
    // MO_list takes the last index and stores the next in the same variable; the first nonzero
    // status ends the walk.
    for (uint16_t index = Os::kModuleListStart; MO_list(index, &index, &entry) == 0;) {
        if (llvm::StringRef(entry.name).startswith(stem)) {
            modules.push_back(entry);
        }
    }
    return modules;
}

// The identifier and the terminated name.
std::string headerOf(const char* name, Restore::ObjectTypeEnum type) {
    const uint32_t identifier = kIdentifierBase + static_cast<uint32_t>(type);
    // The explicit length keeps zero bytes of the identifier in the string. The terminator is part
    // of the header, so a name does not match a longer one that begins with it.
    return std::string(reinterpret_cast<const char*>(&identifier), sizeof identifier) + name + '\0';
}

}  // namespace

Status Restore::findBuffer(const char* prefix, const char* name, ObjectTypeEnum type) {
    if (std::strlen(prefix) > kLongestPrefix) {
        return Code::kObjectPrefixTooLong;
    }
    for (const ModuleListEntry& module : modulesNamed(stemOf(prefix))) {
        // The checks run in this order because checkIdentifier_() reads the object that info() has
        // just put into work_.
        if (module.kind == Os::kDataObjectKind && work_.info(module.name) == 0 &&
            checkIdentifier_(name, type)) {
            onBuffer(work_);
            return 0;
        }
    }
    return Code::kObjectNotFound;
}

Status Restore::createBuffer(const char* prefix, const char* name, uint32_t size,
                             BufferObject::MemTypeEnum memType, bool withChecksum,
                             ObjectTypeEnum type) {
    if (std::strlen(prefix) > kLongestPrefix) {
        return Code::kObjectPrefixTooLong;
    }
    const std::string stem = stemOf(prefix);
    Marker used;
    for (const ModuleListEntry& module : modulesNamed(stem)) {
        // Modules of every kind count here, as they share the names. If the prefix has indexes 0
        // and 2 in use, the new object gets 1.
        used.set(getObjNameIndex_(module.name[stem.size()]));
    }
    const int32_t index = getIndexFromMarker_(used);
    if (index < 0) {
        return Code::kNoFreeObjectName;
    }
    return createObject_((stem + getCharFromIndex_(index)).c_str(), name, memType, type,
                         withChecksum, getHeaderLen(name) + size);
}

uint32_t Restore::getHeaderLen(const char* name) {
    // A name of 5 characters takes 4 + 8 = 12 bytes, though headerOf() fills only 10. The buffer's
    // memory begins after the padding.
    return sizeof kIdentifierBase + BufferObject::getAlignedStringLength(name);
}

Status Restore::createObject_(const char* objectName, const char* name,
                              BufferObject::MemTypeEnum memType, ObjectTypeEnum type,
                              bool withChecksum, uint32_t length) {
    if (const Status status = work_.create(objectName, length, memType, withChecksum)) {
        return status;
    }
    if (const Status status = writeHeader_(name, type)) {
        work_.remove();  // nobody could find it, and it would use up a name
        return status;
    }
    onBuffer(work_);
    return 0;
}

Status Restore::writeHeader_(const char* name, ObjectTypeEnum type) {
    const std::string header = headerOf(name, type);
    return work_.write(0, header.data(), header.size());
}

bool Restore::checkIdentifier_(const char* name, ObjectTypeEnum type) const {
    const std::string header = headerOf(name, type);
    // The length is tested first so that the comparison cannot read past the end of a short
    // object.
    return work_.length() >= getHeaderLen(name) &&
           std::memcmp(work_.data(), header.data(), header.size()) == 0;
}

char Restore::getCharFromIndex_(uint32_t index) {
    return index < kNameCharacters.size() ? kNameCharacters[index] : '?';
}

uint32_t Restore::getObjNameIndex_(char character) {
    const size_t index = kNameCharacters.find(llvm::toLower(character));
    // A character outside the set counts as index 0, which merely keeps that index from being
    // given out.
    return index == llvm::StringRef::npos ? 0 : index;
}

int32_t Restore::getIndexFromMarker_(const Marker& used) {
    for (size_t index = 0; index < used.size(); ++index) {
        if (!used[index]) {
            return static_cast<int32_t>(index);
        }
    }
    return -1;
}

}  // namespace vorn::VnData
