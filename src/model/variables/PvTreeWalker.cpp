/*
 * Walks a PV's tree without recursion: readNext_() looks up one name and either hands a leaf to
 * the visitor or opens a level, and advance_() moves the innermost level on by one member or
 * closes it. One buffer, fullName_, holds the path; it grows on the way down and is cut back to
 * parentLength on the way up. A refusal from visitFailed() ends the walk.
 */
#include "model/variables/PvTreeWalker.h"

#include "_Shared/strings/Strings.h"
#include "model/variables/PvSystem.h"

namespace vorn::VnRecipe {

void PvTreeWalker::performWalk(const char* name) {
    fullName_.clear();
    levels_.clear();
    stopped_ = false;

    llvm::SmallString<256> root = llvm::StringRef(name).trim();
    readNext_(root.c_str(), 0);
    // A scalar root, or one that is not found, opens no level and is done before this loop. After
    // a stop, levels still open get no end visit.
    while (!levels_.empty() && !stopped_) {
        advance_();
    }
}

void PvTreeWalker::advance_() {
    // A copy, so that level.next stays the index to read now while the stored one is counted on.
    // readNext_() may also push a level and so move the storage.
    const Level level = levels_.back();
    if (level.next == level.count) {
        level.kind == Kind::Structure ? visitor_.visitStructureEnd() : visitor_.visitArrayEnd();
        fullName_.truncate(level.parentLength);
        levels_.pop_back();
        return;
    }

    ++levels_.back().next;
    if (level.kind == Kind::Array) {
        readNext_(nullptr, level.next);
        return;
    }
    char member[Os::kMemberNameSize] = {};
    if (const Status status = PvSystem::getPvItemName(fullName_.c_str(), level.next, member)) {
        // The name has not grown yet, so the failure is told under the structure's own name. If
        // the visitor agrees, the next round tries the following member.
        reportError_(status);
    } else {
        readNext_(member, 0);
    }
}

// Visits a member by its name, or without a name the array element at `index`.
void PvTreeWalker::readNext_(const char* name, uint32_t index) {
    const size_t parentLength = fullName_.size();
    if (name == nullptr) {
        appendIndex_(index);
    } else {
        fullName_.append({levels_.empty() ? "" : ".", name});
    }

    IecTypeEnum type{};
    uint32_t length = 0;
    uint16_t dimension = 0;
    if (isLocated_(PV_ninfo(fullName_.c_str(), &type, &length, &dimension))) {
        // An enumeration also comes back as Other; taken as a Dint, it becomes a leaf instead of a
        // structure to descend into.
        if (type == IecTypeEnum::Other && PvSystem::isPvEnum(fullName_.c_str())) {
            type = IecTypeEnum::Dint;
        }
        if (type == IecTypeEnum::Other) {
            levels_.push_back({0, dimension, parentLength, Kind::Structure});
            visitor_.visitStructureStart(fullName_.c_str(), name,
                                         name == nullptr ? static_cast<int32_t>(index) : kNoIndex);
            // Returns with the longer name in place, since the children append to it; advance_()
            // cuts it when the level ends.
            return;
        }
        if (type == IecTypeEnum::ArrayOfStruct) {
            levels_.push_back({0, dimension, parentLength, Kind::Array});
            visitor_.visitArrayStart(fullName_.c_str(), name, dimension);
            return;
        }
        if (type <= IecTypeEnum::TimeOfDay) {
            handleValue_(name, type, dimension);
        } else {
            reportError_(Code::kPvTypePassedOver);
        }
    }
    fullName_.truncate(parentLength);
}

void PvTreeWalker::handleValue_(const char* name, IecTypeEnum type, uint32_t dimension) {
    uintptr_t address = 0;
    uint32_t length = 0;
    if (!isLocated_(PV_xgetadr(fullName_.c_str(), &address, &length))) {
        return;
    }
    if (dimension < 2) {
        visitor_.visitVariable({name, fullName_.c_str(), address, type, length, kNoIndex});
        return;
    }

    const size_t arrayNameLength = fullName_.size();
    // With 10 elements in 40 bytes the step is 4, so [0] lies at the array's address and [9] 36
    // bytes on.
    const uint32_t elementLength = length / dimension;
    visitor_.visitArrayStart(fullName_.c_str(), name, dimension);
    for (uint32_t i = 0; i < dimension; ++i, address += elementLength) {
        appendIndex_(i);
        visitor_.visitVariable(
            {name, fullName_.c_str(), address, type, elementLength, static_cast<int32_t>(i)});
        fullName_.truncate(arrayNameLength);
    }
    visitor_.visitArrayEnd();
}

void PvTreeWalker::appendIndex_(uint32_t index) {
    fullName_ += '[';
    appendUnsignedNumber(fullName_, index, 10);
    fullName_ += ']';
}

bool PvTreeWalker::isLocated_(uint16_t osStatus) {
    Status status = fromOsStatus(osStatus);
    if (status == 0) {
        return true;
    }
    // The listener hears the system's status, the visitor kPvNotLocated.
    listener_.replace(status, Code::kPvNotLocated, "PV with name '%s' could not be located",
                      fullName_.c_str());
    reportError_(status);
    return false;
}

bool PvTreeWalker::reportError_(Status status) {
    stopped_ = !visitor_.visitFailed(fullName_.c_str(), status);
    return !stopped_;
}

}  // namespace vorn::VnRecipe
