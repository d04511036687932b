#pragma once

#include <llvm/ADT/SmallString.h>

#include "platform/Status.h"

namespace vorn {

// A file device by name, and its folders. It blocks, so it is for the background only.
class FileDevice {
public:
    explicit FileDevice(const char* name) : name_(name) {}

    // A link outlives the object unless it is undone.
    Status link(const char* parameter);
    Status unlink();

    // Whether the device is there and usable.
    bool checkValid();

    // Both succeed when there is nothing to do.
    Status createFolder(const char* name);
    Status removeFolder(const char* name);

private:
    llvm::SmallString<50> name_;
    uint32_t link_ = 0;
};

}  // namespace vorn
