#pragma once

#include "platform/Variables.h"

namespace vorn::VnRecipe {

// Small questions about PVs and their types.
struct PvSystem {
    static bool isPvEnum(const char* name);
    static bool isPvNameValid(const char* name);

    // The name of a structure's member, into Os::kMemberNameSize bytes.
    static Status getPvItemName(const char* name, uint32_t index, char* member);

    static const char* getNameForType(uint32_t code);
    static int32_t getTypeFromName(const char* name);  // -1 for none
};

}  // namespace vorn::VnRecipe
