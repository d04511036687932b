/*
 * Builds the layouts of process variables and rejects impossible ones with std::runtime_error.
 * Elementary types get their size from a table, while strings, enumerations and structures state
 * theirs through the private constructor. Structures hold their members' layouts by value, so
 * layouts nest. An array is its element's layout with a count, and size() multiplies the two.
 */
#include "host/os/PvType.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace host {

namespace {

constexpr size_t kMaxDimension = std::numeric_limits<uint16_t>::max();

size_t sizeOf(IecTypeEnum elementary) {
    using enum IecTypeEnum;
    switch (elementary) {
        case Bool:
        case Sint:
        case Usint:
        case Byte:
            return sizeof(BYTE);
        case Int:
        case Uint:
        case Word:
            return sizeof(WORD);
        case Dint:
        case Udint:
        case Dword:
        case Real:
        case Time:
        case Date:
        case DateAndTime:
        case TimeOfDay:
            return sizeof(DWORD);
        case Lint:
        case Ulint:
        case Lword:
        case Lreal:
            return sizeof(LWORD);
        // Strings and Other end up here, since their size does not follow from the code alone;
        // they have to be made by the factory functions.
        default:
            throw std::runtime_error("not an elementary type of a fixed size");
    }
}

void checkDimension(size_t dimension) {
    if (dimension == 0 || dimension > kMaxDimension) {
        throw std::runtime_error("an array or a structure has 1 to 65535 parts");
    }
}

void checkMember(const PvType::Member& member, size_t structureSize) {
    if (member.name.empty() || member.name.size() >= vorn::Os::kMemberNameSize) {
        throw std::runtime_error("a member's name has 1 to 32 characters: " + member.name);
    }
    // The first test keeps the subtraction from wrapping, and comparing this way avoids a sum that
    // could overflow. In a structure of 24 bytes, a member of 4 bytes fits at offset 20 but not at
    // 21.
    if (member.offset > structureSize || member.type.size() > structureSize - member.offset) {
        throw std::runtime_error("the member " + member.name + " lies outside its structure");
    }
}

}  // namespace

PvType::PvType(IecTypeEnum elementary) : PvType(elementary, sizeOf(elementary)) {}

PvType::PvType(IecTypeEnum code, size_t elementSize) : code(code), elementSize(elementSize) {}

PvType PvType::string(size_t characters) {
    // One more character for the terminating zero: 20 characters take 21 bytes, or 42 as a wide
    // string.
    return {IecTypeEnum::String, characters + 1};
}

PvType PvType::wideString(size_t characters) {
    return {IecTypeEnum::Wstring, (characters + 1) * sizeof(char16_t)};
}

PvType PvType::enumeration() {
    return {IecTypeEnum::Other, sizeof(DINT)};
}

PvType PvType::structure(size_t size, std::vector<Member> members) {
    // Requiring at least one member also keeps structures apart from enumerations, which share the
    // code Other and are recognized by having no members.
    checkDimension(members.size());
    for (const Member& member : members) {
        checkMember(member, size);
    }
    PvType type(IecTypeEnum::Other, size);
    type.members = std::move(members);
    return type;
}

PvType PvType::array(PvType element, size_t count) {
    checkDimension(count);
    // Nested arrays are flattened: 3 arrays of 4 Real become 12 elements, 48 bytes in all. The
    // product is checked again, since two permitted counts can exceed the limit together.
    element.count = std::max<size_t>(element.count, 1) * count;
    checkDimension(element.count);
    return element;
}

size_t PvType::size() const {
    // A count of 0 marks a single value, which still occupies one element.
    return elementSize * std::max<size_t>(count, 1);
}

bool PvType::isEnumeration() const {
    // An array keeps its element's code and members, so an array of enumerations qualifies too.
    return code == IecTypeEnum::Other && members.empty();
}

}  // namespace host
