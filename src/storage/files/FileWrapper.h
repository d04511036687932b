#pragma once

#include "_Shared/files/File.h"

namespace vorn::VnData {

// The file access that a recorder's writers share. Each opens, uses and closes it within one of its
// operations, in the background.
class IFileWrapper {
public:
    virtual ~IFileWrapper() = default;
    virtual Status open(const char* name, const char* device, bool noCreate) = 0;
    virtual Status create(const char* name, const char* device, bool overwrite) = 0;
    virtual Status close() = 0;
    virtual Status write(const void* data, uint32_t length) = 0;
    virtual Status read(void* buffer, uint32_t length) = 0;
    virtual uint32_t size() = 0;
    virtual Status remove(const char* name, const char* device) = 0;
};

// Unbuffered: a write is on the device, whole or not at all, when it returns.
class FileWrapper final : public IFileWrapper {
public:
    Status open(const char* name, const char* device, bool noCreate) override {
        return file_.open(name, device, noCreate);
    }
    Status create(const char* name, const char* device, bool overwrite) override {
        return file_.create(name, device, overwrite);
    }
    Status close() override { return file_.close(); }
    Status write(const void* data, uint32_t length) override { return file_.write(data, length); }
    Status read(void* buffer, uint32_t length) override { return file_.read(buffer, length); }
    uint32_t size() override { return file_.size(); }
    Status remove(const char* name, const char* device) override {
        return file_.remove(name, device);
    }

private:
    File file_{0};
};

}  // namespace vorn::VnData
