/*
 * Puts short questions about PVs to the system calls PV_item and PV_ninfo, and translates between
 * type codes and type names through one table whose positions are the codes.
 */
#include "model/variables/PvSystem.h"

#include <algorithm>
#include <string_view>

namespace vorn::VnRecipe {
namespace {

// By IecTypeEnum.
constexpr const char* kTypeNames[] = {"OTHER",       "BOOL",    "SINT",    "INT",
                                      "DINT",        "USINT",   "UINT",    "UDINT",
                                      "REAL",        "STRING",  "ULINT",   "DATE_AND_TIME",
                                      "TIME",        "DATE",    "LREAL",   "ARRAY_OF_STRUCT",
                                      "TIME_OF_DAY", "BYTE",    "WORD",    "DWORD",
                                      "LWORD",       "WSTRING", "UNKNOWN", "LINT"};

}  // namespace

bool PvSystem::isPvEnum(const char* name) {
    char member[Os::kMemberNameSize];
    return PV_item(name, 0, member) == Os::kPvIsEnumeration;
}

bool PvSystem::isPvNameValid(const char* name) {
    IecTypeEnum type{};
    uint32_t length = 0;
    uint16_t dimension = 0;
    return PV_ninfo(name, &type, &length, &dimension) == 0;
}

Status PvSystem::getPvItemName(const char* name, uint32_t index, char* member) {
    // Checked before the cast, which would turn 65536 into 0 and ask for the first member.
    if (index > UINT16_MAX) {
        return Code::kBadArgument;
    }
    return fromOsStatus(PV_item(name, static_cast<uint16_t>(index), member));
}

const char* PvSystem::getNameForType(uint32_t code) {
    // Codes past the table read as entry 0: 23 gives LINT, but 24 gives OTHER.
    return kTypeNames[code < std::size(kTypeNames) ? code : 0];
}

int32_t PvSystem::getTypeFromName(const char* name) {
    // Compares whole texts, case included, so DINT gives 4 and dint gives -1. The name must not be
    // null.
    const auto* found = std::ranges::find(kTypeNames, std::string_view(name));
    return found == std::end(kTypeNames) ? -1 : static_cast<int32_t>(found - kTypeNames);
}

}  // namespace vorn::VnRecipe
