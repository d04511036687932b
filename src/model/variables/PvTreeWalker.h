#pragma once

#include <llvm/ADT/SmallString.h>

#include "model/variables/ParameterVisitor.h"
#include "model/variables/StatusListener.h"

namespace vorn::VnRecipe {

// Walks depth first through a PV's structures and arrays down to its leaves. It passes over BYTE,
// WORD, DWORD, LWORD, WSTRING and LINT, of which only the visitor is told.
class PvTreeWalker {
public:
    PvTreeWalker(IParameterVisitor& visitor, StatusListener& listener)
        : visitor_(visitor), listener_(listener) {}

    void performWalk(const char* name);

private:
    enum class Kind { Structure, Array };

    struct Level {
        uint32_t next;
        uint32_t count;
        size_t parentLength;  // of the full name without this level's part
        Kind kind;
    };

    void advance_();
    void readNext_(const char* name, uint32_t index);
    void handleValue_(const char* name, IecTypeEnum type, uint32_t dimension);
    void appendIndex_(uint32_t index);
    bool isLocated_(uint16_t osStatus);
    bool reportError_(Status status);

    llvm::SmallString<256> fullName_;
    llvm::SmallVector<Level, 5> levels_;
    IParameterVisitor& visitor_;
    StatusListener& listener_;
    bool stopped_ = false;
};

}  // namespace vorn::VnRecipe
