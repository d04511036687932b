// Texts by language.
#pragma once

#include <llvm/ADT/StringRef.h>

#include "platform/Service.h"

namespace vorn {

// Library: receives a text, at most once and before the call that asked for it returns; handed to
// ITextService and to IDisplayService::requestUnitText().
class ITextObserver {
public:
    virtual ~ITextObserver() = default;
    virtual void onText(llvm::StringRef text) = 0;
};

// Library: the arguments of a text, handed to the second formatText().
class ITextArgumentProvider {
public:
    virtual ~ITextArgumentProvider() = default;
    virtual Status getArgument(uint32_t index, ITextObserver& observer) = 0;
};

// Controller, optional: without it the header lines of a PDF document stand as configured, and
// the texts that they refer to are not filled in.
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
