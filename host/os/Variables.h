#pragma once

#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "host/os/CriticalSection.h"
#include "host/os/PvType.h"

namespace host {

// The process variables that the control program has made known. For any thread; a look-up does not
// allocate. Names and types that are handed out stay valid as long as this object.
class Variables {
public:
    struct Declared {
        const std::string& name;
        const PvType* type;
    };

    // A variable or a part of one.
    struct Part {
        char* address;
        const PvType* type;
        bool isElement;  // one element of `type`, which is an array

        bool isArray() const { return type->count != 0 && !isElement; }
    };

    // Of two declarations with the same name or address the later one holds. Throws if the name is
    // empty or has a '.' or '[' in it.
    void declare(const std::string& name, void* address, const PvType& type);

    // The declared variable that starts at this address.
    std::optional<Declared> find(const void* address) const;

    // Follows a path such as "line.motor[2].speed".
    std::optional<Part> lookUp(std::string_view path) const;

private:
    struct Variable {
        std::string name;
        void* address;
        PvType type;
    };

    const Variable* named(std::string_view name) const;

    mutable CriticalSection section_;
    std::list<Variable> variables_;
    std::unordered_map<std::string_view, const Variable*> byName_;
    std::unordered_map<const void*, const Variable*> byAddress_;
};

}  // namespace host
