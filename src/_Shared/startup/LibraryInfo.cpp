#include "_Shared/startup/LibraryInfo.h"

#include "_Shared/logging/Log.h"

namespace vorn {

const char* VnLibraryProperty::text_(uint32_t column) const {
    return info_ != nullptr ? info_->strings_[propertyTable_[2 * index_ + column]].data() : "";
}

uint32_t VnLibraryInfo::propertyCount() const {
    return isRevisionKnown_() ? indices_[kPropertyCount] : 0;
}

VnLibraryProperty VnLibraryInfo::property(uint32_t index) const {
    if (index >= propertyCount()) {
        return {};
    }
    return {*this, indices_ + indices_[kProperties], index};
}

bool VnLibraryInfo::isRevisionKnown_() const {
    if (strings_ == nullptr || indices_ == nullptr) {
        return false;
    }
    const uint32_t revision = indices_[kTableRevision];
    if (revision != kRevision && !revisionWarned_.exchange(true)) {
        Log::event(Code::kUnknownInfoRevision, "vorn.Library").with(kRevision, revision).send();
    }
    return revision == kRevision;
}

const char* VnLibraryInfo::text_(Word word) const {
    return isRevisionKnown_() ? strings_[indices_[word]].data() : "";
}

}  // namespace vorn
