#include "host/services/ConfigValues.h"

#include <llvm/ADT/StringExtras.h>
#include <llvm/Support/ConvertUTF.h>

#include <nlohmann/json.hpp>

namespace host {
namespace {

constexpr const char* kTextBytes = "Bytes";

bool isUtf8(const std::string& text) {
    const auto* begin = reinterpret_cast<const llvm::UTF8*>(text.data());
    return llvm::isLegalUTF8String(&begin, begin + text.size()) != 0;
}

}  // namespace

const Json* childOf(const Json* group, std::string_view name) {
    if (group == nullptr) {
        return nullptr;
    }
    if (group->is_array()) {
        llvm::StringRef digits(name.data(), name.size());
        size_t index = 0;
        const bool isIndex = digits.consume_front("[") && digits.consume_back("]") &&
                             !digits.getAsInteger(10, index);
        return isIndex && index < group->size() ? &(*group)[index] : nullptr;
    }
    const auto member = group->find(std::string(name));
    return member == group->end() ? nullptr : &*member;
}

std::string elementName(size_t index) {
    return '[' + std::to_string(index) + ']';
}

std::optional<bool> boolOf(const Json* value) {
    if (value == nullptr || !value->is_boolean()) {
        return std::nullopt;
    }
    return value->get<bool>();
}

std::optional<int64_t> wideIntegerOf(const Json* value) {
    if (value == nullptr || !value->is_number_integer() ||
        (value->is_number_unsigned() && !std::in_range<int64_t>(value->get<uint64_t>()))) {
        return std::nullopt;
    }
    return value->get<int64_t>();
}

Json textValue(const std::string& text) {
    return isUtf8(text) ? Json(text) : bytesValue(kTextBytes, text);
}

std::optional<std::string> textOf(const Json* value) {
    auto text = value != nullptr && value->is_string() ? value->get<std::string>()
                                                       : bytesOf(kTextBytes, value);
    return text && text->find('\0') == std::string::npos ? text : std::nullopt;
}

Json bytesValue(const char* label, const std::string& bytes) {
    return Json::object({{label, llvm::toHex(bytes, /*LowerCase=*/true)}});
}

std::optional<std::string> bytesOf(const char* label, const Json* value) {
    const Json* digits = childOf(value, label);
    std::string bytes;
    if (digits == nullptr || !digits->is_string() ||
        !llvm::tryGetFromHex(digits->get_ref<const std::string&>(), bytes)) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace host
