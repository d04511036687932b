/*
 * Wraps POSIX file calls in an owning descriptor and adds the whole-file steps built on it. Reads
 * and writes name their offset, so a descriptor has no position that callers would have to share.
 * The loop in transfer turns partial system calls into all-or-nothing answers, on which content
 * and replaceFile rely. Failure comes back as false or nothing with errno set, and throwCannot
 * turns that errno into an exception.
 */
#include "host/os/Descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace host {

namespace fs = std::filesystem;

namespace {

// Repeats `step`, which is told how many bytes are done, until all are.
template <class Step>
bool transfer(size_t size, Step step) {
    // With size 10 and a first step that moves 6 bytes, the second is called with 6 and asks for
    // the last 4. A size of 0 succeeds without any call.
    for (size_t done = 0; done < size;) {
        const ssize_t count = TEMP_FAILURE_RETRY(step(done));
        // pread answers 0 at the end of the file, so a range that reaches past it fails here
        // instead of looping for ever.
        if (count <= 0) {
            return false;
        }
        done += count;
    }
    return true;
}

}  // namespace

Descriptor::Descriptor(const fs::path& path, int flags, mode_t mode)
    : number_(open(path.c_str(), flags | O_CLOEXEC, mode)) {}

Descriptor::Descriptor(const Descriptor& folder, const std::string& name, int flags)
    : number_(openat(folder.get(), name.c_str(), flags | O_CLOEXEC, kOrdinaryFile)) {}

Descriptor::~Descriptor() {
    if (number_ >= 0) {
        close(number_);
    }
}

std::optional<uint64_t> Descriptor::length() const {
    struct stat facts {};
    if (fstat(number_, &facts) != 0 || !S_ISREG(facts.st_mode)) {
        return std::nullopt;
    }
    return facts.st_size;
}

std::optional<std::string> Descriptor::content(size_t limit) const {
    const auto size = length();
    if (!size || *size > limit) {
        return std::nullopt;
    }
    std::string bytes(*size, '\0');
    if (!read(0, bytes.data(), bytes.size())) {
        return std::nullopt;
    }
    return bytes;
}

bool Descriptor::read(uint64_t offset, void* destination, size_t size) const {
    return transfer(size, [&](size_t done) {
        return pread(number_, static_cast<char*>(destination) + done, size - done, offset + done);
    });
}

bool Descriptor::write(uint64_t offset, std::string_view bytes) const {
    return transfer(bytes.size(), [&](size_t done) {
        return pwrite(number_, bytes.data() + done, bytes.size() - done, offset + done);
    });
}

bool Descriptor::truncate(uint64_t length) const {
    return ftruncate(number_, length) == 0;
}

bool Descriptor::sync() const {
    return fsync(number_) == 0;
}

bool replaceFile(const fs::path& path, std::string_view content, mode_t mode) {
    const fs::path draft = path.string() + ".new";
    // A draft left by a killed process would make O_EXCL fail below.
    unlink(draft.c_str());
    const Descriptor file(draft, O_WRONLY | O_CREAT | O_EXCL, mode);
    // The order matters: the content is synced before the rename, so the name never leads to a
    // half-written file, and the folder is synced last to make the rename itself last.
    return file && file.write(0, content) && file.sync() &&
           std::rename(draft.c_str(), path.c_str()) == 0 &&
           Descriptor(path.parent_path(), O_RDONLY | O_DIRECTORY).sync();
}

void throwCannot(const std::string& action, const fs::path& path) {
    const std::string reason = std::generic_category().message(errno);
    throw std::runtime_error("cannot " + action + " " + path.string() + ": " + reason);
}

bool makeFolder(const fs::path& path) {
    std::error_code error;
    const bool made = fs::create_directories(path, error);
    if (error) {
        // throwCannot reads its reason from errno, which the error_code overload does not promise
        // to set.
        errno = error.value();
        throwCannot("make the directory", path);
    }
    return made;
}

}  // namespace host
