#include "blocks/FaceplateAnswers.h"

#include <llvm/ADT/STLExtras.h>
#include <llvm/ADT/SmallVector.h>

#include <cstring>
#include <string>

namespace vorn {
namespace {

using Iec::Field;
using Iec::Member;
using Iec::Type;
using Members = std::span<const Member>;

constexpr const char* kElement = "Element";
constexpr const char* kGroup = "Group";
constexpr const char* kInvalidPointer = "Invalid Pointer";

// A node of the answer, open for as long as the object lives.
class Node {
public:
    Node(IDataWriter* response, const char* kind, const char* id, const char* dataType = nullptr)
        : response_(response) {
        response->beginNode(kind);
        response->writeString("ID", id);
        if (dataType != nullptr) {
            response->writeString("DT", dataType);
        }
    }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node() { response_->endNode(); }

private:
    IDataWriter* response_;
};

// Breadth first, each at its first use.
llvm::SmallVector<const Type*> typesUsedBy(const Iec::Block& block) {
    llvm::SmallVector<const Type*> types;
    const auto addTypesOf = [&](const auto& members) {
        for (const auto& member : members) {
            if (member.type->code == IecTypeEnum::Other &&
                !llvm::is_contained(types, member.type)) {
                types.push_back(member.type);
            }
        }
    };
    addTypesOf(block.inputs);
    addTypesOf(block.outputs);
    for (size_t next = 0; next < types.size(); ++next) {
        addTypesOf(types[next]->fields);
    }
    return types;
}

std::string typeText(const Field& field) {
    const std::string element = field.type->name;
    return field.count == 0 ? element : element + "[0.." + std::to_string(field.count - 1) + "]";
}

void describeMembers(const char* id, Members members, IFaceplateService& service,
                     IDataWriter* response) {
    const Node group(response, kGroup, id);
    for (const Member& member : members) {
        service.describeMember(response, member.name, member.type->name, member.group,
                               member.opensSection, "");
    }
}

void describeType(const Type& type, IFaceplateService& service, IDataWriter* response) {
    const Node element(response, kElement, type.name, type.isStructure() ? "struc" : "enum");
    for (const Field& field : type.fields) {
        service.describeField(response, field.name, typeText(field).c_str(), field.initial, "", "");
    }
    for (const Iec::Constant& constant : type.constants) {
        service.describeEnumValue(response, constant.name, std::to_string(constant.value).c_str(),
                                  "");
    }
}

template <class T>
T read(const char* address) {
    T value;
    std::memcpy(&value, address, sizeof value);
    return value;
}

class ValueWriter {
public:
    ValueWriter(IFaceplateService& service, IDataWriter* response, const char* instance)
        : service_(service), response_(response), instance_(instance) {}

    void writeBlock(const Iec::Block& block) {
        const Node element(response_, kElement, block.name);
        writeMembers_("In", block.inputs);
        writeMembers_("Out", block.outputs);
    }

    void writeStructures(const Iec::Block& block) {
        int number = 0;
        for (const Member& input : block.inputs) {
            if (input.type->isStructure()) {
                writeStructure_(input, "struc_" + std::to_string(number++) + "->");
            }
        }
        for (const Member& output : block.outputs) {
            if (output.type->isStructure()) {
                writeStructure_(output, std::string("pFB->") + output.name + ".");
            }
        }
    }

private:
    // Null for a reference that is not connected.
    const char* addressOf_(const Member& member) const {
        const char* place = instance_ + member.offset;
        return member.isReference ? read<const char*>(place) : place;
    }

    void writeMembers_(const char* id, Members members) {
        const Node group(response_, kGroup, id);
        for (const Member& member : members) {
            const char* address = addressOf_(member);
            if (member.type->isStructure()) {
                service_.writeStringValue(response_, "");
            } else if (address == nullptr) {
                service_.writeNullValue(response_);
            } else if (member.type->code == IecTypeEnum::String) {
                const std::string text = VnData::textOf(address, member.longest).str();
                service_.writeStringValue(response_, text.c_str());
            } else {
                writeNumber_(*member.type, address);
            }
        }
    }

    void writeStructure_(const Member& member, const std::string& prefix) {
        const Node element(response_, kElement, member.name, member.type->name);
        if (const char* address = addressOf_(member)) {
            writeFields_(*member.type, address, prefix);
        } else {
            const std::string detail = std::string("pFB->") + member.name + " Pointer is 0";
            service_.writeError(response_, kInvalidPointer, detail.c_str());
        }
    }

    void writeFields_(const Type& type, const char* structure, const std::string& prefix) {
        for (const Field& field : type.fields) {
            const std::string path = prefix + field.name;
            if (field.count == 0) {
                writeValue_(field, structure + field.offset, path);
            } else {
                writeArray_(field, structure + field.offset, path);
            }
        }
    }

    void writeArray_(const Field& field, const char* first, const std::string& path) {
        const Node group(response_, kGroup, path.c_str());
        for (size_t i = 0; i < field.count; ++i) {
            writeValue_(field, first + i * field.size, path + "[" + std::to_string(i) + "]");
        }
    }

    void writeValue_(const Field& field, const char* address, const std::string& path) {
        if (field.type->isStructure()) {
            const Node group(response_, kGroup, path.c_str());
            writeFields_(*field.type, address, path + ".");
        } else if (field.type->code == IecTypeEnum::String) {
            // The copy ends even when the program has overwritten the terminator.
            const std::string text(address, field.secret ? 0 : strnlen(address, field.size - 1));
            service_.writeStringValue(response_, text.c_str());
        } else {
            writeNumber_(*field.type, address);
        }
    }

    void writeNumber_(const Type& type, const char* address) {
        switch (type.code) {
            case IecTypeEnum::Bool:
                return service_.writeBoolValue(response_, read<BOOL>(address) != 0);
            case IecTypeEnum::Usint:
                return service_.writeUnsignedValue(response_, read<USINT>(address));
            case IecTypeEnum::Uint:
                return service_.writeUnsignedValue(response_, read<UINT>(address));
            case IecTypeEnum::Udint:
                return service_.writeUnsignedValue(response_, read<UDINT>(address));
            case IecTypeEnum::Real:
                return service_.writeRealValue(response_, read<REAL>(address));
            case IecTypeEnum::Lreal:
                return service_.writeRealValue(response_, read<LREAL>(address));
            default:  // DINT, TIME and the enumerations
                return service_.writeSignedValue(response_, read<DINT>(address));
        }
    }

    IFaceplateService& service_;
    IDataWriter* response_;
    const char* instance_;
};

}  // namespace

void describeBlock(const Iec::Block& block, IFaceplateService& service, IDataWriter* response) {
    {
        const Node element(response, kElement, block.name, "FB");
        describeMembers("In", block.inputs, service, response);
        describeMembers("Out", block.outputs, service, response);
    }
    for (const Type* type : typesUsedBy(block)) {
        describeType(*type, service, response);
    }
}

void reportValues(const Iec::Block& block, IFaceplateService& service, IDataWriter* response,
                  uintptr_t instance) {
    if (instance == 0) {
        service.writeError(response, kInvalidPointer, "Functionblock Instance Pointer is 0");
        return;
    }
    ValueWriter writer(service, response, reinterpret_cast<const char*>(instance));
    writer.writeBlock(block);
    writer.writeStructures(block);
}

}  // namespace vorn
