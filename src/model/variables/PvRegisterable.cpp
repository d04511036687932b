/*
 * Fills the record that a PV or one of its leaves is registered with, replacing null texts and
 * refusing an empty name.
 */
#include "model/variables/PvRegisterable.h"

#include <llvm/ADT/StringRef.h>

namespace vorn::VnData {

Status PvRegisterable::create(const char* name, const char* unit, const char* description,
                              float scaling) {
    name_ = llvm::StringRef(name).str();
    // A null name arrives here as an empty string. Unit, description and scaling then keep their
    // earlier values.
    if (name_.empty()) {
        return vnDATA_ERR_PV_NAME_NULL;
    }
    unit_ = unit != nullptr ? unit : " ";
    description_ = description != nullptr ? description : " ";
    scaling_ = scaling;
    return 0;
}

Status PvRegisterable::create(const char* name, const char* unit, const char* description,
                              float scaling, int32_t index, const char* baseName) {
    // A negative index leaves the earlier one standing. Index and base name are stored even if the
    // name is then refused.
    if (index >= 0) {
        index_ = index;
    }
    if (baseName != nullptr && llvm::StringRef(baseName) != name) {
        baseName_ = baseName;
    }
    return create(name, unit, description, scaling);
}

void PvRegisterable::createTimestamp() {
    address_ = 0;
    unit_.clear();
    description_ = kTimestampDescription;
    scaling_ = 1;
    name_.clear();
    baseName_.clear();
}

}  // namespace vorn::VnData
