#include "host/services/Texts.h"

#include <llvm/ADT/STLFunctionalExtras.h>

namespace host {

using llvm::StringRef;
using vorn::Status;

namespace {

using MaybeText = std::optional<std::string>;

// Replaces each pair of braces for whose content `lookUp` has a text.
std::string substitute(StringRef text, llvm::function_ref<MaybeText(StringRef)> lookUp) {
    std::string result;
    for (size_t close = text.find('}'); close != StringRef::npos; close = text.find('}')) {
        const size_t open = text.rfind('{', close);
        const MaybeText found =
            open != StringRef::npos ? lookUp(text.slice(open + 1, close)) : std::nullopt;
        result += found ? text.take_front(open).str() + *found : text.take_front(close + 1).str();
        text = text.drop_front(close + 1);
    }
    return result + text.str();
}

MaybeText argumentText(StringRef number, vorn::ITextArgumentProvider& arguments) {
    struct Receiver final : vorn::ITextObserver {
        void onText(StringRef given) override { text = given.str(); }
        MaybeText text;
    } receiver;

    uint32_t index = 0;
    if (number.getAsInteger(10, index) || arguments.getArgument(index, receiver) < 0) {
        return std::nullopt;
    }
    return receiver.text;
}

}  // namespace

void Texts::add(const std::string& nameSpace, const std::string& id, const std::string& language,
                std::string text) {
    const std::scoped_lock guard(mutex_);
    byLanguage_[language][nameSpace + '/' + id] = std::move(text);
}

Status Texts::getText(StringRef nameSpace, StringRef textId, StringRef language,
                      vorn::ITextObserver& observer) {
    const MaybeText text = find(nameSpace.str() + '/' + textId.str(), language);
    if (!text) {
        return vorn::Code::kObjectNotFound;
    }
    observer.onText(*text);
    return 0;
}

Status Texts::formatText(StringRef text, StringRef language, vorn::ITextObserver& observer) {
    observer.onText(resolve(text, language));
    return 0;
}

bool Texts::hasLanguage(StringRef language) {
    const std::scoped_lock guard(mutex_);
    return byLanguage_.contains(language.str());
}

Status Texts::formatText(StringRef text, StringRef language, uint32_t /*measurementSystem*/,
                         vorn::ITextObserver& observer, vorn::ITextArgumentProvider& arguments) {
    observer.onText(substitute(resolve(text, language),
                               [&](StringRef number) { return argumentText(number, arguments); }));
    return 0;
}

MaybeText Texts::find(StringRef path, StringRef language) const {
    const std::scoped_lock guard(mutex_);
    const auto texts = byLanguage_.find(language.str());
    if (texts == byLanguage_.end()) {
        return std::nullopt;
    }
    const auto text = texts->second.find(path.str());
    return text != texts->second.end() ? MaybeText(text->second) : std::nullopt;
}

std::string Texts::resolve(StringRef text, StringRef language) const {
    return substitute(text, [&](StringRef reference) {
        return reference.consume_front("$") ? find(reference, language) : std::nullopt;
    });
}

}  // namespace host
