#pragma once

#include <llvm/ADT/SmallString.h>

#include "platform/Files.h"

namespace vorn::VnData {

// The listing of a file device, open for as long as the object lives. When it could not be opened,
// the reads fail.
class DirReadX {
public:
    explicit DirReadX(llvm::StringRef device) : device_(device) {
        DirOpenCall open{.device = device_.c_str(), .path = "."};
        if (Os::complete(DirOpen, open) == 0) {
            read_.ident = open.ident;
        }
    }
    DirReadX(const DirReadX&) = delete;
    DirReadX& operator=(const DirReadX&) = delete;

    virtual ~DirReadX() {
        HandleCall close{.ident = read_.ident};
        Os::complete(DirClose, close);
    }

    // The listing that is open stays so.
    virtual void setFileDevice(llvm::StringRef device) { device_ = device; }

    virtual void read() { call_(true); }
    virtual void reset() { call_(false); }

    // 0 when read() has given an entry, Os::kBusy when it is to be repeated.
    virtual uint16_t status() const { return read_.status; }
    virtual const char* name() const { return entry_.name; }
    virtual DATE_AND_TIME date() const { return entry_.date; }

    bool isEmptyFile() const { return entry_.length == 0 && entry_.isFolder == 0; }

private:
    void call_(bool enable) {
        read_.enable = enable;
        DirReadEx(&read_);
    }

    DirEntry entry_{};
    DirReadCall read_{.entry = &entry_, .entrySize = sizeof entry_};
    llvm::SmallString<10> device_;
};

}  // namespace vorn::VnData
