#pragma once

#include <algorithm>
#include <cstring>
#include <utility>

#include "_Shared/files/File.h"
#include "platform/PdfService.h"

namespace vorn::Storage {

// The write buffer of a file behind a stream.
inline constexpr uint32_t kFileBufferSize = 32768;

class IInStream {
public:
    virtual ~IInStream() = default;

    // Gives the next piece, valid until the next call, or answers true at the end or on an error.
    virtual bool read(const void** data, uint32_t* length) = 0;
};

// Appends to an open file; flush() closes it. Nothing is written behind a failure, so that the file
// never has a gap.
class OutStreamFile final : public IOutStream {
public:
    explicit OutStreamFile(File& file) : file_(file), status_(file.error()) {}

    void write(const void* data, uint32_t length) override {
        if (status_ == 0) {
            status_ = file_.write(data, length);
        }
    }

    void flush() override {
        if (!std::exchange(isClosed_, true)) {
            const Status closed = file_.close();
            status_ = status_ != 0 ? status_ : closed;
        }
    }

    // The first failure, that of the opening included.
    Status status() const { return status_; }

private:
    File& file_;
    Status status_;
    bool isClosed_ = false;
};

// Gives a file in pieces of at most kPieceSize bytes, read through a buffer of its own, so that
// reading a file takes no more memory whatever its size.
class InStreamFile final : public IInStream {
public:
    static constexpr uint32_t kPieceSize = 4096;

    explicit InStreamFile(File& file) : file_(file) {}

    bool read(const void** data, uint32_t* length) override {
        const uint32_t size = file_.size();
        const uint32_t piece = position_ < size ? std::min(kPieceSize, size - position_) : 0;
        if (piece == 0 || status_ != 0) {
            return true;
        }
        status_ = file_.readFromOffset(piece_, piece, position_);
        position_ += piece;
        *data = piece_;
        *length = piece;
        return status_ != 0;
    }

    // That of the first read that failed, or 0.
    Status status() const { return status_; }

private:
    File& file_;
    uint32_t position_ = 0;
    Status status_ = 0;
    char piece_[kPieceSize];
};

// Fills the caller's buffer, and counts what does not fit.
class OutStreamMemory final : public IOutStream {
public:
    OutStreamMemory(char* buffer, uint32_t capacity) : buffer_(buffer), capacity_(capacity) {}

    void write(const void* data, uint32_t length) override {
        const uint32_t fitting = std::min(length, capacity_ - used_);
        std::memcpy(buffer_ + used_, data, fitting);
        used_ += fitting;
        overflow_ += length - fitting;
    }

    void flush() override {}
    void reset() { used_ = overflow_ = 0; }
    uint32_t used() const { return used_; }
    uint32_t overflow() const { return overflow_; }

private:
    char* buffer_;
    uint32_t capacity_;
    uint32_t used_ = 0;
    uint32_t overflow_ = 0;
};

}  // namespace vorn::Storage
