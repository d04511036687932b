// The machine's own files, as the host uses them.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace host {

// The folder of the controller's directory that holds the operating system's own state.
inline constexpr std::string_view kSystemFolder = "system";

inline constexpr mode_t kOrdinaryFile = 0666;
inline constexpr mode_t kPrivateFile = 0600;

// Owns a file descriptor. What fails leaves its reason in errno.
class Descriptor {
public:
    Descriptor() = default;
    Descriptor(const std::filesystem::path& path, int flags, mode_t mode = kOrdinaryFile);
    Descriptor(const Descriptor& folder, const std::string& name, int flags);
    Descriptor(Descriptor&& other) noexcept : number_(std::exchange(other.number_, -1)) {}
    Descriptor& operator=(Descriptor other) noexcept {
        std::swap(number_, other.number_);
        return *this;
    }
    ~Descriptor();

    explicit operator bool() const { return number_ >= 0; }
    int get() const { return number_; }

    // Nothing unless this is a regular file.
    std::optional<uint64_t> length() const;

    // Nothing unless this is a regular file of at most `limit` bytes.
    std::optional<std::string> content(size_t limit) const;

    // Each succeeds only for all of the bytes.
    bool read(uint64_t offset, void* destination, size_t size) const;
    bool write(uint64_t offset, std::string_view bytes) const;

    bool truncate(uint64_t length) const;
    bool sync() const;

private:
    int number_ = -1;
};

// Whenever the process is killed, the file is either as it was or has all of the new content.
bool replaceFile(const std::filesystem::path& path, std::string_view content,
                 mode_t mode = kOrdinaryFile);

// Throws std::runtime_error: "cannot <action> <path>: <the reason in errno>".
[[noreturn]] void throwCannot(const std::string& action, const std::filesystem::path& path);

// Makes a folder with its parents, or throws. Answers false if it was there already.
bool makeFolder(const std::filesystem::path& path);

}  // namespace host
