#include "host/services/ConfigVariable.h"

#include <cstring>
#include <nlohmann/json.hpp>

#include "host/os/PvType.h"
#include "platform/TypeDescriptions.h"

namespace host {
namespace {

using vorn::Iec::Field;
using vorn::Iec::kRecorderConfigType;
using vorn::Iec::Type;

template <class T>
T valueAt(const char* address) {
    T value;
    std::memcpy(&value, address, sizeof value);
    return value;
}

template <class T>
bool assign(char* address, std::optional<T> value) {
    if (value) {
        std::memcpy(address, &*value, sizeof(T));
    }
    return value.has_value();
}

bool assignText(char* address, size_t size, const std::optional<std::string>& text) {
    const bool fits = text && text->size() < size;
    if (fits) {
        std::strncpy(address, text->c_str(), size);
    }
    return fits;
}

class Saver {
public:
    explicit Saver(const ConfigCipher& cipher) : cipher_(cipher) {}

    Json structure(const Type& type, const char* address, const std::string& path) {
        Json group = Json::object();
        for (const Field& field : type.fields) {
            const char* first = address + field.offset;
            const std::string key = path + "/" + field.name;
            group[field.name] =
                field.count == 0 ? value(field, first, key) : array(field, first, key);
        }
        return group;
    }

    bool complete() const { return complete_; }

private:
    Json array(const Field& field, const char* first, const std::string& path) {
        Json elements = Json::array();
        for (size_t i = 0; i < field.count; ++i) {
            elements.push_back(value(field, first + i * field.size, path + "/" + elementName(i)));
        }
        return elements;
    }

    Json value(const Field& field, const char* address, const std::string& path) {
        if (field.type->isStructure()) {
            return structure(*field.type, address, path);
        }
        switch (field.type->code) {
            case IecTypeEnum::Bool:
                return valueAt<BOOL>(address) != 0;
            case IecTypeEnum::Uint:
                return valueAt<UINT>(address);
            case IecTypeEnum::Udint:
                return valueAt<UDINT>(address);
            case IecTypeEnum::String:
                return text(field, std::string(address, strnlen(address, field.size - 1)), path);
            default:  // TIME and the enumerations
                return valueAt<DINT>(address);
        }
    }

    Json text(const Field& field, const std::string& characters, const std::string& path) {
        if (!field.secret) {
            return textValue(characters);
        }
        const auto sealed = cipher_.seal(path, characters);
        complete_ &= sealed.has_value();
        return sealed.value_or(Json());
    }

    const ConfigCipher& cipher_;
    bool complete_ = true;
};

class Loader {
public:
    explicit Loader(const ConfigCipher& cipher) : cipher_(cipher) {}

    bool structure(const Type& type, char* address, const Json* group, const std::string& path) {
        bool complete = true;
        for (const Field& field : type.fields) {
            char* first = address + field.offset;
            const Json* stored = childOf(group, field.name);
            const std::string key = path + "/" + field.name;
            complete &= field.count == 0 ? value(field, first, stored, key)
                                         : array(field, first, stored, key);
        }
        return complete;
    }

private:
    bool array(const Field& field, char* first, const Json* elements, const std::string& path) {
        bool complete = childOf(elements, elementName(field.count)) == nullptr;
        for (size_t i = 0; i < field.count; ++i) {
            const Json* stored = childOf(elements, elementName(i));
            complete &= value(field, first + i * field.size, stored, path + "/" + elementName(i));
        }
        return complete;
    }

    bool value(const Field& field, char* address, const Json* stored, const std::string& path) {
        if (field.type->isStructure()) {
            return structure(*field.type, address, stored, path);
        }
        switch (field.type->code) {
            case IecTypeEnum::Bool:
                return assign<BOOL>(address, boolOf(stored));
            case IecTypeEnum::Uint:
                return assign(address, integerOf<UINT>(stored));
            case IecTypeEnum::Udint:
                return assign(address, integerOf<UDINT>(stored));
            case IecTypeEnum::String:
                return assignText(address, field.size,
                                  field.secret ? cipher_.open(path, stored) : textOf(stored));
            default:  // TIME and the enumerations
                return assign(address, integerOf<DINT>(stored));
        }
    }

    const ConfigCipher& cipher_;
};

PvType layoutOf(const Type& type, size_t size) {
    if (type.isEnumeration()) {
        return PvType::enumeration();
    }
    if (!type.isStructure()) {
        return type.code == IecTypeEnum::String ? PvType::string(size - 1) : PvType(type.code);
    }
    std::vector<PvType::Member> members;
    for (const Field& field : type.fields) {
        const PvType element = layoutOf(*field.type, field.size);
        members.push_back({field.name, field.offset,
                           field.count == 0 ? element : PvType::array(element, field.count)});
    }
    return PvType::structure(size, std::move(members));
}

}  // namespace

PvType PvType::recorderConfiguration() {
    return layoutOf(kRecorderConfigType, sizeof(VnDataRecorderConfigType));
}

std::optional<Json> sectionOf(const VnDataRecorderConfigType& variable, const std::string& name,
                              const ConfigCipher& cipher) {
    Saver saver(cipher);
    Json section =
        saver.structure(kRecorderConfigType, reinterpret_cast<const char*>(&variable), name);
    if (!saver.complete()) {
        return std::nullopt;
    }
    return section;
}

bool fillVariable(VnDataRecorderConfigType& variable, const Json& section, const std::string& name,
                  const ConfigCipher& cipher) {
    return Loader(cipher).structure(kRecorderConfigType, reinterpret_cast<char*>(&variable),
                                    &section, name);
}

}  // namespace host
