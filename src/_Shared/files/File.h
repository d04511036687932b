#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Status.h"

namespace vorn {

// A file on a file device, appended to through a buffer. It blocks, so it is for the background
// only. Reading, writing or closing while no file is open answers Code::kNoFileOpen.
class File {
public:
    // With a size of 0 every write goes straight to the device.
    explicit File(uint32_t writeBufferSize);

    // Opens or creates the file; error() tells the outcome.
    File(uint32_t writeBufferSize, const char* file, const char* device);
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    // Both first close a file that is still open and give up if that fails; failures that were
    // reported before do not count again. An existing file keeps its content unless `overwrite`.
    Status open(const char* file, const char* device, bool noCreate);
    Status create(const char* file, const char* device, bool overwrite);

    // Deletes by name, whichever file is open.
    Status remove(const char* file, const char* device);

    // Appends all of the data or none. After a failure the file has a gap, so error() and close()
    // go on reporting it until the next open() or create().
    Status write(const void* data, uint32_t length);

    // Overwrites bytes on the device, past the buffer. Changes neither size() nor error().
    Status writeOffset(const void* data, uint32_t offset, uint32_t length);

    // Both deliver less than `length` at the end of the file, without saying so.
    Status read(void* destination, uint32_t length);
    Status readFromOffset(void* destination, uint32_t length, uint32_t offset);

    // With the bytes that are still buffered.
    uint32_t size() const { return sizeOnDisk_ + static_cast<uint32_t>(buffered_.size()); }

    // All size() bytes; null when there are none, or when they cannot be read, as error() then
    // tells. The answer of content() is valid until its next call.
    const char* content();
    std::unique_ptr<char[]> contentOwn();

    // Answers 0 only if all that was written is on the device. If the device refuses to close the
    // file, it stays open.
    Status close();

    bool isOpen() const { return ident_ != 0; }

    // The last failure or 0, in the form of an operating-system status.
    Status error() const;

private:
    Status openExisting_(const char* file, const char* device);
    Status createNew_(const char* file, const char* device);
    void begin_(uint32_t ident, uint32_t size);
    Status end_();
    Status leavePrevious_();
    Status flush_();
    Status append_(const void* data, uint32_t length);
    Status readAt_(char* destination, uint32_t offset, uint32_t length);
    bool readAll_(char* destination);

    Status status_ = 0;
    Status writeFailure_ = 0;  // the first since the file was opened
    uint32_t ident_ = 0;
    uint32_t sizeOnDisk_ = 0;
    uint32_t readPosition_ = 0;
    uint32_t bufferCapacity_;
    std::vector<char> buffered_;
    std::unique_ptr<char[]> content_;
    uint32_t contentCapacity_ = 0;
};

}  // namespace vorn
