#include "_Shared/texts/TextSystem.h"

#include <algorithm>
#include <tuple>

#include "_Shared/services/Com.h"
#include "_Shared/startup/ExitList.h"
#include "_Shared/strings/Strings.h"

namespace vorn {

using llvm::MutableArrayRef;
using llvm::SmallVectorImpl;
using llvm::StringRef;

void ArrayDestinationObserver::onText(StringRef text) {
    if (!destination_.empty()) {
        const StringRef fitting = fittingText(text, destination_.size() - 1);
        *std::copy(fitting.begin(), fitting.end(), destination_.begin()) = '\0';
    }
}

TextSystem::TextSystem(const TextOptions& options)
    : TextSystem(vornCom::service<ITextService>().get(), options) {}

TextSystem::TextSystem(ITextService* service, TextOptions options)
    : service_(service), options_(std::move(options)) {}

TextSystem& TextSystem::current() {
    return ProcessWide<TextSystem>::get();
}

Status TextSystem::getText(StringRef nameSpace, StringRef textId, std::string& destination) {
    return getText_(nameSpace, textId, StringDestinationObserver(destination));
}

Status TextSystem::getText(StringRef nameSpace, StringRef textId,
                           SmallVectorImpl<char>& destination) {
    return getText_(nameSpace, textId, SmallVectorDestinationObserver(destination));
}

Status TextSystem::getText(StringRef nameSpace, StringRef textId,
                           MutableArrayRef<char> destination) {
    return getText_(nameSpace, textId, ArrayDestinationObserver(destination));
}

Status TextSystem::formatText(StringRef text, std::string& destination) {
    return formatText_(text, StringDestinationObserver(destination));
}

Status TextSystem::formatText(StringRef text, SmallVectorImpl<char>& destination) {
    return formatText_(text, SmallVectorDestinationObserver(destination));
}

Status TextSystem::formatText(StringRef text, MutableArrayRef<char> destination) {
    return formatText_(text, ArrayDestinationObserver(destination));
}

Status TextSystem::formatText(StringRef text, std::string& destination,
                              ITextArgumentProvider& arguments) {
    return formatText_(text, StringDestinationObserver(destination), arguments);
}

Status TextSystem::formatText(StringRef text, SmallVectorImpl<char>& destination,
                              ITextArgumentProvider& arguments) {
    return formatText_(text, SmallVectorDestinationObserver(destination), arguments);
}

Status TextSystem::getText_(StringRef nameSpace, StringRef textId, ITextObserver&& observer) {
    if (!service_) {
        return Code::kServiceMissing;
    }
    if (nameSpace.empty()) {
        std::tie(nameSpace, textId) = textId.rsplit('/');
        if (nameSpace.empty() || textId.empty()) {
            return Code::kBadArgument;
        }
    }
    return service_->getText(nameSpace, textId, options_.getLanguage(), observer);
}

Status TextSystem::formatText_(StringRef text, ITextObserver&& observer) {
    if (!service_) {
        return Code::kServiceMissing;
    }
    return service_->formatText(text, options_.getLanguage(), observer);
}

Status TextSystem::formatText_(StringRef text, ITextObserver&& observer,
                               ITextArgumentProvider& arguments) {
    if (!service_) {
        return Code::kServiceMissing;
    }
    return service_->formatText(text, options_.getLanguage(), options_.getMeasSystem(), observer,
                                arguments);
}

}  // namespace vorn
