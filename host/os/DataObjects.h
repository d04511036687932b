#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/os/Descriptor.h"
#include "platform/DataObjects.h"

namespace host {

// Data objects as mapped files, which keep every byte stored up to the moment the process is
// killed. A file is called <name>.<memory code> and holds the object's bytes and nothing else. For
// any thread that may wait.
class DataObjects {
public:
    // Takes up the objects in `folder`, and passes over whatever else lies there.
    explicit DataObjects(std::filesystem::path folder);

    // Sorted.
    std::vector<std::string> names();

    // The file of an object; empty if there is no such object.
    std::filesystem::path path(const std::string& name);

    // The calls of platform/DataObjects.h; each answers its status.
    uint16_t create(DataObjectCall& call);
    uint16_t info(DataObjectCall& call);
    uint16_t move(DataObjectCall& call);
    uint16_t remove(DataObjectCall& call);
    uint16_t write(DataObjectWriteCall& call);
    uint16_t next(uint16_t previous, uint16_t& index, ModuleListEntry& entry);

private:
    struct Unmap {
        uint32_t length;
        void operator()(char* data) const;
    };
    using Mapping = std::unique_ptr<char, Unmap>;

    struct Object {
        std::string name;
        uint32_t memoryCode;
        Mapping data;

        uint32_t length() const { return data.get_deleter().length; }
    };
    using Objects = std::map<uint32_t, Object>;  // by ident, which is also the module index

    static Mapping map(const Descriptor& file);
    static void describe(const Objects::value_type& entry, DataObjectCall& call);
    void takeUp(const std::filesystem::path& file);
    Objects::iterator add(Object object);
    Objects::iterator find(const char* name);
    std::filesystem::path fileOf(const std::string& name, uint32_t memoryCode) const;

    const std::filesystem::path folder_;
    std::mutex mutex_;
    Objects objects_;
    uint32_t lastIdent_ = 0;
};

}  // namespace host
