#include "host/os/Variables.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <stdexcept>

#include "host/os/System.h"

using namespace vorn::Os;
using Part = host::Variables::Part;

namespace {

constexpr std::string_view kSelectors = ".[";

// Each `take` removes what it has understood from the front of the path.
std::string_view takeName(std::string_view& path) {
    const std::string_view name = path.substr(0, path.find_first_of(kSelectors));
    path.remove_prefix(name.size());
    return name;
}

std::optional<Part> takeMember(const Part& structure, std::string_view& path) {
    const auto& members = structure.type->members;
    const auto member = std::ranges::find(members, takeName(path), &host::PvType::Member::name);
    if (member == members.end()) {
        return std::nullopt;
    }
    return Part{structure.address + member->offset, &member->type, false};
}

std::optional<Part> takeElement(const Part& array, std::string_view& path) {
    size_t index = 0;
    const auto [end, error] = std::from_chars(path.data(), path.data() + path.size(), index);
    path.remove_prefix(end - path.data());
    if (error != std::errc() || index >= array.type->count || !path.starts_with(']')) {
        return std::nullopt;
    }
    path.remove_prefix(1);
    return Part{array.address + index * array.type->elementSize, array.type, true};
}

std::optional<Part> takeSelection(const Part& part, std::string_view& path) {
    const char selector = path.front();
    path.remove_prefix(1);
    if (part.isArray()) {
        return selector == '[' ? takeElement(part, path) : std::nullopt;
    }
    return selector == '.' ? takeMember(part, path) : std::nullopt;
}

std::optional<Part> lookUp(const char* name) {
    host::System* system = host::System::current();
    return system != nullptr && name != nullptr ? system->variables().lookUp(name) : std::nullopt;
}

// No code stands for an array of enumerations, so it passes for one of DINT.
IecTypeEnum codeOf(const Part& part) {
    if (part.type->isEnumeration() && part.type->count != 0) {
        return IecTypeEnum::Dint;
    }
    return part.isArray() && !part.type->members.empty() ? IecTypeEnum::ArrayOfStruct
                                                         : part.type->code;
}

uint32_t lengthOf(const Part& part) {
    return part.isArray() ? part.type->size() : part.type->elementSize;
}

uint16_t dimensionOf(const Part& part) {
    return part.isArray() ? part.type->count : std::max<size_t>(part.type->members.size(), 1);
}

}  // namespace

namespace host {

void Variables::declare(const std::string& name, void* address, const PvType& type) {
    if (name.empty() || name.find_first_of(kSelectors) != std::string::npos) {
        throw std::runtime_error("\"" + name + "\" cannot be the name of a variable");
    }
    const std::scoped_lock lock(section_);
    const Variable& variable = variables_.emplace_back(Variable{name, address, type});
    byName_[variable.name] = &variable;
    byAddress_[address] = &variable;
}

std::optional<Variables::Declared> Variables::find(const void* address) const {
    const std::scoped_lock lock(section_);
    const auto found = byAddress_.find(address);
    if (found == byAddress_.end()) {
        return std::nullopt;
    }
    return Declared{found->second->name, &found->second->type};
}

std::optional<Part> Variables::lookUp(std::string_view path) const {
    const Variable* variable = named(takeName(path));
    if (variable == nullptr) {
        return std::nullopt;
    }
    std::optional part = Part{static_cast<char*>(variable->address), &variable->type, false};
    while (part && !path.empty()) {
        part = takeSelection(*part, path);
    }
    return part;
}

const Variables::Variable* Variables::named(std::string_view name) const {
    const std::scoped_lock lock(section_);
    const auto found = byName_.find(name);
    return found != byName_.end() ? found->second : nullptr;
}

}  // namespace host

uint16_t PV_ninfo(const char* name, IecTypeEnum* type, uint32_t* length, uint16_t* dimension) {
    const auto part = lookUp(name);
    if (!part) {
        return kPvNotFound;
    }
    *type = codeOf(*part);
    *length = lengthOf(*part);
    *dimension = dimensionOf(*part);
    return 0;
}

uint16_t PV_xgetadr(const char* name, uintptr_t* address, uint32_t* length) {
    const auto part = lookUp(name);
    if (!part) {
        return kPvNotFound;
    }
    *address = reinterpret_cast<uintptr_t>(part->address);
    *length = lengthOf(*part);
    return 0;
}

uint16_t PV_item(const char* name, uint16_t index, char* member) {
    const auto part = lookUp(name);
    if (!part || codeOf(*part) != IecTypeEnum::Other) {
        return kPvNotFound;
    }
    if (part->type->isEnumeration()) {
        return kPvIsEnumeration;
    }
    if (index >= part->type->members.size()) {
        return kPvNotFound;
    }
    member[part->type->members[index].name.copy(member, kMemberNameSize - 1)] = '\0';
    return 0;
}
