#include "_Shared/files/File.h"

#include <algorithm>
#include <new>

#include "platform/Files.h"

namespace vorn {

namespace {

Status firstFailure(Status earlier, Status later) {
    return earlier != 0 ? earlier : later;
}

// A file may be larger than the memory that is left, which is no reason to stop the controller.
std::unique_ptr<char[]> tryAllocate(uint32_t size) {
    return std::unique_ptr<char[]>(new (std::nothrow) char[size]);
}

}  // namespace

File::File(uint32_t writeBufferSize) : bufferCapacity_(writeBufferSize) {
    buffered_.reserve(writeBufferSize);
}

File::File(uint32_t writeBufferSize, const char* file, const char* device) : File(writeBufferSize) {
    open(file, device, false);
}

File::~File() {
    close();
}

Status File::open(const char* file, const char* device, bool noCreate) {
    if (leavePrevious_() != 0) {
        return status_;
    }
    status_ = openExisting_(file, device);
    if (status_ != 0 && !noCreate) {
        status_ = createNew_(file, device);
    }
    return status_;
}

Status File::create(const char* file, const char* device, bool overwrite) {
    if (!overwrite) {
        return open(file, device, false);
    }
    if (leavePrevious_() != 0) {
        return status_;
    }
    remove(file, device);
    return status_ = createNew_(file, device);
}

Status File::remove(const char* file, const char* device) {
    PathCall call{.device = device, .path = file};
    return status_ = Os::complete(FileDelete, call);
}

Status File::write(const void* data, uint32_t length) {
    if (!isOpen()) {
        return Code::kNoFileOpen;
    }
    if (data == nullptr) {
        return Code::kNullData;
    }
    if (length > bufferCapacity_ - buffered_.size()) {
        if (const Status status = flush_(); status != 0) {
            return status;
        }
        if (length > bufferCapacity_) {
            return append_(data, length);
        }
    }
    const auto* bytes = static_cast<const char*>(data);
    buffered_.insert(buffered_.end(), bytes, bytes + length);
    return 0;
}

Status File::writeOffset(const void* data, uint32_t offset, uint32_t length) {
    if (!isOpen()) {
        return Code::kNoFileOpen;
    }
    if (data == nullptr) {
        return Code::kNullData;
    }
    FileWriteCall call{.ident = ident_, .offset = offset, .source = data, .length = length};
    return length > 0 ? Os::complete(FileWrite, call) : 0;
}

Status File::read(void* destination, uint32_t length) {
    return readFromOffset(destination, length, readPosition_);
}

Status File::readFromOffset(void* destination, uint32_t length, uint32_t offset) {
    if (!isOpen()) {
        return Code::kNoFileOpen;
    }
    if (destination == nullptr) {
        return Code::kNullData;
    }
    const uint32_t available = offset < size() ? std::min(length, size() - offset) : 0;
    const Status status = readAt_(static_cast<char*>(destination), offset, available);
    readPosition_ = status == 0 ? offset + available : offset;
    return status;
}

const char* File::content() {
    if (size() > contentCapacity_) {
        content_ = nullptr;  // first, so that the two are never held together
        content_ = tryAllocate(size());
        contentCapacity_ = content_ ? size() : 0;
    }
    return size() > 0 && readAll_(content_.get()) ? content_.get() : nullptr;
}

std::unique_ptr<char[]> File::contentOwn() {
    if (size() == 0) {
        return nullptr;
    }
    std::unique_ptr<char[]> bytes = tryAllocate(size());
    return readAll_(bytes.get()) ? std::move(bytes) : nullptr;
}

Status File::close() {
    if (!isOpen()) {
        return Code::kNoFileOpen;
    }
    const Status closed = end_();
    return status_ = firstFailure(writeFailure_, closed);
}

Status File::error() const {
    return fromOsStatus(codeOf(firstFailure(writeFailure_, status_)));
}

Status File::openExisting_(const char* file, const char* device) {
    FileOpenCall call{.device = device, .file = file, .mode = Os::kReadAndWrite};
    const Status status = Os::complete(FileOpen, call);
    if (status == 0) {
        begin_(call.ident, call.length);
    }
    return status;
}

Status File::createNew_(const char* file, const char* device) {
    FileCreateCall call{.device = device, .file = file};
    const Status status = Os::complete(FileCreate, call);
    if (status == 0) {
        begin_(call.ident, 0);
    }
    return status;
}

void File::begin_(uint32_t ident, uint32_t size) {
    ident_ = ident;
    sizeOnDisk_ = size;
    readPosition_ = 0;
}

// Answers only what fails now.
Status File::end_() {
    const Status flushed = flush_();
    buffered_.clear();
    HandleCall call{.ident = ident_};
    const Status closed = Os::complete(FileClose, call);
    if (closed == 0) {
        ident_ = 0;
    }
    return firstFailure(flushed, closed);
}

Status File::leavePrevious_() {
    status_ = isOpen() ? end_() : 0;
    if (!isOpen()) {
        writeFailure_ = 0;
    }
    return status_;
}

// A failure keeps the bytes buffered.
Status File::flush_() {
    const Status status = buffered_.empty() ? 0 : append_(buffered_.data(), buffered_.size());
    if (status == 0) {
        buffered_.clear();
    }
    return status;
}

Status File::append_(const void* data, uint32_t length) {
    status_ = writeOffset(data, sizeOnDisk_, length);
    if (status_ == 0) {
        sizeOnDisk_ += length;
    }
    writeFailure_ = firstFailure(writeFailure_, status_);
    return status_;
}

// The bytes must lie within size().
Status File::readAt_(char* destination, uint32_t offset, uint32_t length) {
    const uint32_t fromDisk = offset < sizeOnDisk_ ? std::min(length, sizeOnDisk_ - offset) : 0;
    if (length > fromDisk) {
        const uint32_t start = offset + fromDisk - sizeOnDisk_;
        std::copy_n(buffered_.data() + start, length - fromDisk, destination + fromDisk);
    }
    FileReadCall call{
        .ident = ident_, .offset = offset, .destination = destination, .length = fromDisk};
    return fromDisk > 0 ? Os::complete(FileRead, call) : 0;
}

// `destination` is null if there was no memory for it.
bool File::readAll_(char* destination) {
    if (!isOpen()) {
        return false;
    }
    const Status status =
        destination != nullptr ? readAt_(destination, 0, size()) : Code::kOutOfMemory;
    if (status != 0) {
        status_ = status;
    }
    return status == 0;
}

}  // namespace vorn
