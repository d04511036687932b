// Texts by language.
#pragma once

#include <llvm/ADT/StringRef.h>

#include "platform/Service.h"

namespace vorn {

// Receives a text, at most once and before the call that asked for it returns.
class ITextObserver {
public:
    virtual ~ITextObserver() = default;
    virtual void onText(llvm::StringRef text) = 0;
};

class ITextArgumentProvider {
public:
    virtual ~ITextArgumentProvider() = default;
    virtual Status getArgument(uint32_t index, ITextObserver& observer) = 0;
};

class ITextService : public IService {
public:
    static constexpr KZ::IfIdentifierType id_{kServiceVersion, 0x678DF1EE};
    static constexpr const char* kName = "vorn.Com.Text";

    virtual Status getText(llvm::StringRef nameSpace, llvm::StringRef textId,
                           llvm::StringRef language, ITextObserver& observer) = 0;

    // Resolves the references to other texts that `text` holds.
    virtual Status formatText(llvm::StringRef text, llvm::StringRef language,
                              ITextObserver& observer) = 0;
    virtual bool hasLanguage(llvm::StringRef language) = 0;
    virtual Status formatText(llvm::StringRef text, llvm::StringRef language,
                              uint32_t measurementSystem, ITextObserver& observer,
                              ITextArgumentProvider& arguments) = 0;
};

}  // namespace vorn
