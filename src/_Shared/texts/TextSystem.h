#pragma once

#include <llvm/ADT/ArrayRef.h>
#include <llvm/ADT/SmallString.h>

#include <string>

#include "platform/TextService.h"

namespace vorn {

class TextOptions {
public:
    void setLanguage(llvm::StringRef language) { language_ = language; }
    void setMeasSystem(uint32_t measurementSystem) {
        measSystem_ = measurementSystem;
        measSystemUsed_ = true;
    }

    llvm::StringRef getLanguage() const { return language_; }
    bool measSystemUsed() const { return measSystemUsed_; }

    // 0 until one is set.
    uint32_t getMeasSystem() const { return measSystem_; }

private:
    llvm::SmallString<8> language_;
    uint32_t measSystem_ = 0;
    bool measSystemUsed_ = false;
};

// Each of the three observers replaces what its destination held.

class StringDestinationObserver : public ITextObserver {
public:
    explicit StringDestinationObserver(std::string& destination) : destination_(destination) {}
    void onText(llvm::StringRef text) override { destination_.assign(text.begin(), text.end()); }

private:
    std::string& destination_;
};

class SmallVectorDestinationObserver : public ITextObserver {
public:
    explicit SmallVectorDestinationObserver(llvm::SmallVectorImpl<char>& destination)
        : destination_(destination) {}
    void onText(llvm::StringRef text) override { destination_.assign(text.begin(), text.end()); }

private:
    llvm::SmallVectorImpl<char>& destination_;
};

// Cuts the text to fit, and terminates it.
class ArrayDestinationObserver : public ITextObserver {
public:
    explicit ArrayDestinationObserver(llvm::MutableArrayRef<char> destination)
        : destination_(destination) {}
    void onText(llvm::StringRef text) override;

private:
    llvm::MutableArrayRef<char> destination_;
};

// The text service, bound to a language; for one caller at a time. Without the service every
// operation answers Code::kServiceMissing and leaves its destination alone.
class TextSystem {
public:
    TextSystem() : TextSystem(TextOptions()) {}
    explicit TextSystem(const TextOptions& options);
    TextSystem(ITextService* service, TextOptions options);

    // The process-wide one, with default options.
    static TextSystem& current();

    // With an empty `nameSpace`, `textId` is read as "namespace/identifier".
    Status getText(llvm::StringRef nameSpace, llvm::StringRef textId, std::string& destination);
    Status getText(llvm::StringRef nameSpace, llvm::StringRef textId,
                   llvm::SmallVectorImpl<char>& destination);
    Status getText(llvm::StringRef nameSpace, llvm::StringRef textId,
                   llvm::MutableArrayRef<char> destination);

    // Resolves the references that `text` holds.
    Status formatText(llvm::StringRef text, std::string& destination);
    Status formatText(llvm::StringRef text, llvm::SmallVectorImpl<char>& destination);
    Status formatText(llvm::StringRef text, llvm::MutableArrayRef<char> destination);
    Status formatText(llvm::StringRef text, std::string& destination,
                      ITextArgumentProvider& arguments);
    Status formatText(llvm::StringRef text, llvm::SmallVectorImpl<char>& destination,
                      ITextArgumentProvider& arguments);

private:
    Status getText_(llvm::StringRef nameSpace, llvm::StringRef textId, ITextObserver&& observer);
    Status formatText_(llvm::StringRef text, ITextObserver&& observer);
    Status formatText_(llvm::StringRef text, ITextObserver&& observer,
                       ITextArgumentProvider& arguments);

    Tevik::Pointer<ITextService> service_;
    TextOptions options_;
};

}  // namespace vorn
