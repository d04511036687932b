// How the values of a configuration stand in its JSON file. A null pointer is a value that is not
// there; what is of the wrong kind reads as nothing.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace host {

using Json = nlohmann::ordered_json;

// A member of an object, or the element "[n]" of an array.
const Json* childOf(const Json* group, std::string_view name);
std::string elementName(size_t index);

std::optional<bool> boolOf(const Json* value);
std::optional<int64_t> wideIntegerOf(const Json* value);

template <class T>
std::optional<T> integerOf(const Json* value) {
    const auto number = wideIntegerOf(value);
    if (!number || !std::in_range<T>(*number)) {
        return std::nullopt;
    }
    return static_cast<T>(*number);
}

// A program's texts may be in any encoding. One that is not UTF-8 is kept as {"Bytes": "b043"}.
Json textValue(const std::string& text);
std::optional<std::string> textOf(const Json* value);

// Bytes as an object whose one member, `label`, holds them in hexadecimal.
Json bytesValue(const char* label, const std::string& bytes);
std::optional<std::string> bytesOf(const char* label, const Json* value);

}  // namespace host
