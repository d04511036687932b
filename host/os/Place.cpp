/*
 * Carries out file and folder operations on a name below a device's directory and translates errno
 * into status codes. descend does the walking: it opens the device, then opens each step relative
 * to the folder before it. openParent uses it to stop one step short, and most operations then act
 * on the last part of the name relative to that descriptor. Output parameters for files and
 * listings are filled only on success.
 */
#include "host/os/Place.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace host {

namespace fs = std::filesystem;
using namespace vorn::Os;

namespace {

constexpr int kFolderAccess = O_RDONLY | O_DIRECTORY;
constexpr mode_t kOrdinaryFolder = 0777;

// Reads errno, so it must be called straight after the call that failed. The caller chooses the
// codes for missing and existing, because files and folders have different ones. ELOOP and ENOTDIR
// are also what a symbolic link causes when it is opened with O_NOFOLLOW.
uint16_t failure(uint16_t whenMissing, uint16_t whenExisting) {
    switch (errno) {
        case ENOENT:
            return whenMissing;
        case EEXIST:
            return whenExisting;
        case ELOOP:
        case EISDIR:
        case ENOTDIR:
        case ENAMETOOLONG:
            return kInvalidPath;
        default:
            return kDeviceFailure;
    }
}

uint16_t fileFailure() {
    return failure(kFileNotFound, kFileExists);
}

uint16_t folderFailure() {
    return failure(kFolderNotFound, kFolderExists);
}

struct Listed {
    std::chrono::nanoseconds changed;
    DirEntry entry;
};

Listed describe(std::string_view name, const struct stat& facts, std::chrono::seconds utcOffset) {
    const std::chrono::seconds changed(facts.st_mtim.tv_sec);
    Listed listed{changed + std::chrono::nanoseconds(facts.st_mtim.tv_nsec), {}};
    // Copies at most one character less than the field holds; the entry starts out zeroed, so the
    // name stays terminated.
    name.copy(listed.entry.name, sizeof listed.entry.name - 1);
    // The date field is 32 bits wide and unsigned: times before 1970 become 0, and later ones stop
    // at UINT32_MAX.
    listed.entry.date = std::clamp<int64_t>((changed + utcOffset).count(), 0, UINT32_MAX);
    // A file of 5 GiB is listed with 4294967295 bytes.
    listed.entry.length = std::min<uint64_t>(facts.st_size, UINT32_MAX);
    listed.entry.isFolder = S_ISDIR(facts.st_mode);
    return listed;
}

// Compares at nanosecond resolution, finer than the listed date. Equal times fall back to the name
// in descending order, so the result does not depend on the order in which readdir delivers.
bool isNewer(const Listed& a, const Listed& b) {
    return a.changed != b.changed ? a.changed > b.changed
                                  : std::strcmp(a.entry.name, b.entry.name) > 0;
}

}  // namespace

bool staysInside(const fs::path& path) {
    // Compares whole path components: "a..b" passes, "a/../b" does not. An empty path passes too.
    return path.is_relative() && std::find(path.begin(), path.end(), "..") == path.end();
}

uint16_t Place::openFile(int flags, Descriptor& file) const {
    Descriptor parent;
    if (const uint16_t status = openParent(parent)) {
        return status;
    }
    // Without O_NONBLOCK, a pipe under that name would hold the call up for ever.
    Descriptor opened(parent, name_.filename(), flags | O_NOFOLLOW | O_NONBLOCK);
    if (!opened) {
        return fileFailure();
    }
    // Something that opens but has no length to report is refused as a file.
    if (!opened.length()) {
        return kInvalidPath;
    }
    file = std::move(opened);
    return 0;
}

uint16_t Place::removeFile() const {
    Descriptor parent;
    if (const uint16_t status = openParent(parent)) {
        return status;
    }
    // Without AT_REMOVEDIR this does not remove folders, and a symbolic link is removed itself
    // rather than its target.
    return unlinkat(parent.get(), name_.filename().c_str(), 0) == 0 ? 0 : fileFailure();
}

uint16_t Place::createFolder() const {
    Descriptor parent;
    if (const uint16_t status = openParent(parent)) {
        return status;
    }
    // The process's umask still reduces these permissions.
    const bool made = mkdirat(parent.get(), name_.filename().c_str(), kOrdinaryFolder) == 0;
    return made ? 0 : folderFailure();
}

uint16_t Place::removeFolder() const {
    Descriptor folder;
    // Called for its check of the last part: an empty name or "." would otherwise stand for the
    // device itself and clear it.
    if (const uint16_t status = openParent(folder)) {
        return status;
    }
    // Establishes that the name is an existing folder. remove_all would delete a plain file as
    // well, and it reports no error for a missing path.
    if (const uint16_t status = openFolder(folder)) {
        return status;
    }
    std::error_code error;
    fs::remove_all(device_ / name_, error);
    return error ? kDeviceFailure : 0;
}

uint16_t Place::list(std::chrono::seconds utcOffset, std::vector<DirEntry>& entries) const {
    Descriptor folder;
    if (const uint16_t status = openFolder(folder)) {
        return status;
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> stream(opendir((device_ / name_).c_str()), closedir);
    if (!stream) {
        return folderFailure();
    }
    std::vector<Listed> found;
    while (const dirent* item = readdir(stream.get())) {
        const std::string_view name = item->d_name;
        struct stat facts {};
        // An entry whose facts cannot be read, for instance because it has just been deleted, is
        // left out without failing the listing. Symbolic links are described as links.
        if (name != "." && name != ".." &&
            fstatat(folder.get(), item->d_name, &facts, AT_SYMLINK_NOFOLLOW) == 0) {
            found.push_back(describe(name, facts, utcOffset));
        }
    }
    std::sort(found.begin(), found.end(), isNewer);
    entries.clear();
    for (const Listed& listed : found) {
        entries.push_back(listed.entry);
    }
    return 0;
}

uint16_t Place::openParent(Descriptor& folder) const {
    const uint16_t status = descend(name_.parent_path(), folder);
    // A failure on the way down takes precedence. Names such as "", "logs/" and "." have no usable
    // last part and are invalid here, though openFolder accepts them.
    return status == 0 && (!name_.has_filename() || name_.filename() == ".") ? kInvalidPath
                                                                             : status;
}

uint16_t Place::descend(const fs::path& path, Descriptor& folder) const {
    folder = Descriptor(device_, kFolderAccess);
    if (!folder) {
        // An empty device path fails with ENOENT and so is reported as unknown.
        return errno == ENOENT ? kUnknownDevice : kDeviceFailure;
    }
    // Tests the whole name rather than `path`, so a ".." in the last part is refused even when
    // only the parent is wanted.
    if (!staysInside(name_)) {
        return kInvalidPath;
    }
    // For the parent of "logs/old/a.txt" this opens "logs" and then "old" inside it. An empty path
    // skips the loop and leaves the device's own folder. A trailing slash yields an empty last
    // step, which "." turns into the same folder again.
    for (const fs::path& step : path) {
        Descriptor next(folder, step.empty() ? "." : step, kFolderAccess | O_NOFOLLOW);
        if (!next) {
            return folderFailure();
        }
        folder = std::move(next);
    }
    return 0;
}

}  // namespace host
