#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/Variables.h"

namespace host {

// The layout of a process variable:
//
//   PvType::structure(sizeof(Tank), {{"level", offsetof(Tank, level), IecTypeEnum::Real},
//                                    {"name", offsetof(Tank, name), PvType::string(20)}})
//
// A layout that cannot be, such as a member outside its structure, throws std::runtime_error.
struct PvType {
    struct Member;

    // An elementary type other than a string.
    PvType(IecTypeEnum elementary);

    static PvType string(size_t characters);
    static PvType wideString(size_t characters);
    static PvType enumeration();
    static PvType structure(size_t size, std::vector<Member> members);

    // Of up to 65535 elements. An array of arrays is one long array.
    static PvType array(PvType element, size_t count);

    // VnDataRecorderConfigType, the variable of a configuration block.
    static PvType recorderConfiguration();

    size_t size() const;         // of all elements
    bool isEnumeration() const;  // or an array of them

    IecTypeEnum code;             // of one element; Other for a structure or an enumeration
    size_t elementSize;           // bytes
    size_t count = 0;             // of an array's elements; 0 for anything else
    std::vector<Member> members;  // of a structure

private:
    PvType(IecTypeEnum code, size_t elementSize);
};

struct PvType::Member {
    std::string name;
    size_t offset;
    PvType type;
};

}  // namespace host
