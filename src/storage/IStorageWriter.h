#pragma once

#include <string>
#include <vector>

#include "platform/Status.h"

namespace vorn::VnData {

// One output of a recorder. write(), prepare(), totalSize(), names() and letGo() belong to the
// background. The others may come from the cyclic task at any time, and touch no file.
class IStorageWriter {
public:
    virtual ~IStorageWriter() = default;

    // Writes what was prepared last. After a failure the same rows may be offered again.
    virtual Status write() = 0;

    // The three texts must stay as they are until write() has returned.
    virtual void prepare(const std::string& data, const std::string& header,
                         const std::string& descriptionsHeader) = 0;

    // Whether the set of files takes no more.
    virtual bool isFull() = 0;

    // Begins a new set of files: a ring, or one that gets full.
    virtual void reset(bool ringBuffer) = 0;

    virtual std::string getFileName() = 0;
    virtual uint32_t getFileNumber() = 0;  // files begun
    virtual void setFileNumber(uint32_t number) = 0;
    virtual uint32_t getFileSize() = 0;  // bytes in the current file
    virtual uint32_t totalSize() = 0;    // bytes that wait for conversion

    // The files that the writer holds, oldest first.
    virtual const std::vector<std::string>& names() = 0;

    // Takes a file off names(), and leaves it on the device.
    virtual void letGo(size_t index) = 0;

    // Whether names() has any.
    virtual bool holdsFiles() = 0;

    // getFileName() without an allocation, cut to fit and terminated.
    virtual void copyFileName(char* buffer, uint32_t size) = 0;

    // Grows whenever the name, the number or the size of the current file may have changed, so that
    // the cyclic task asks for them only then. Takes no lock.
    virtual uint32_t changes() = 0;
};

}  // namespace vorn::VnData
