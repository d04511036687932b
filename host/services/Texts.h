#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ServiceBase.h"
#include "platform/TextService.h"

namespace host {

// The texts that a program has given. In a text to be formatted, {$Namespace/Id} stands for another
// text, and {0}, {1} and so on for arguments. All else stays as it is, and so does a reference that
// leads nowhere. For any thread that may wait.
class Texts final : public vorn::ServiceBase<vorn::ITextService> {
public:
    Texts() : ServiceBase(kName) {}

    void add(const std::string& nameSpace, const std::string& id, const std::string& language,
             std::string text);

    vorn::Status getText(llvm::StringRef nameSpace, llvm::StringRef textId,
                         llvm::StringRef language, vorn::ITextObserver& observer) override;
    vorn::Status formatText(llvm::StringRef text, llvm::StringRef language,
                            vorn::ITextObserver& observer) override;
    bool hasLanguage(llvm::StringRef language) override;
    vorn::Status formatText(llvm::StringRef text, llvm::StringRef language,
                            uint32_t measurementSystem, vorn::ITextObserver& observer,
                            vorn::ITextArgumentProvider& arguments) override;

private:
    std::optional<std::string> find(llvm::StringRef path, llvm::StringRef language) const;
    std::string resolve(llvm::StringRef text, llvm::StringRef language) const;

    mutable std::mutex mutex_;
    std::map<std::string, std::map<std::string, std::string>> byLanguage_;  // then "Namespace/Id"
};

}  // namespace host
