/*
 * Carries out file, folder and device calls against folders below one directory. A call's device
 * and name are turned into a Place, which does the work on the path, while open files and listings
 * are kept in maps under the ident handed to the caller. Idents for files, listings and linked
 * devices come from one counter. Public methods take the mutex, which is not recursive, and the
 * private helpers expect it to be held. Written data is marked unsynced and reaches the medium
 * when the file is released.
 */
#include "host/os/Files.h"

#include <fcntl.h>
#include <llvm/ADT/StringRef.h>
#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace host {

namespace fs = std::filesystem;
namespace chrono = std::chrono;
using namespace vorn::Os;

namespace {

constexpr uint64_t kLongestFile = std::numeric_limits<uint32_t>::max();
// This is 33554432 bytes. A longer file gives no content, just as a missing one does.
constexpr size_t kLongestContent = 32 << 20;

std::optional<std::string> contentOf(const Place& place) {
    Descriptor file;
    return place.openFile(O_RDONLY, file) == 0 ? file.content(kLongestContent) : std::nullopt;
}

// A device must not give access to the secrets and the data objects.
bool suitsDevice(const fs::path& folder) {
    // The path is normalized before its first part is compared, so "a/../system" is refused like
    // "system" and "system/x". "a/.." becomes "." and is refused too, as it would be the whole
    // directory.
    const fs::path normal = folder.lexically_normal();
    return staysInside(folder) && !normal.empty() && normal != "." &&
           *normal.begin() != kSystemFolder;
}

}  // namespace

// The clocks are kept by reference and must outlive this object.
Files::Files(const fs::path& directory, const Clocks& clocks)
    : directory_(directory), clocks_(clocks), intent_(directory) {}

fs::path Files::addDevice(const std::string& name, const std::string& folder) {
    if (!suitsDevice(folder)) {
        throw std::runtime_error("a file device needs a folder of its own below " +
                                 directory_.string() + ", not \"" + folder + '"');
    }
    fs::path path = directory_ / folder;
    makeFolder(path);
    const std::scoped_lock lock(mutex_);
    // Adding a name again moves the device to the new folder instead of making a second entry,
    // which findDevice would never reach.
    if (Device* known = findDevice(name.c_str())) {
        known->path = path;
    } else {
        devices_.push_back({name, path, 0});
    }
    return path;
}

std::optional<std::string> Files::content(const std::string& name) {
    const std::scoped_lock lock(mutex_);
    // "Recipes:mix.txt" is looked up as "mix.txt" on the device "Recipes". The first colon
    // divides, so later ones belong to the file's name.
    if (const size_t colon = name.find(':'); colon != std::string::npos) {
        return contentOf(locate(name.substr(0, colon).c_str(), name.c_str() + colon + 1));
    }
    // Devices are tried in the order in which they were added.
    for (const Device& device : devices_) {
        if (auto bytes = contentOf({device.path, name})) {
            return bytes;
        }
    }
    return std::nullopt;
}

size_t Files::openHandles() {
    const std::scoped_lock lock(mutex_);
    return files_.size() + listings_.size();
}

uint16_t Files::open(FileOpenCall& call) {
    const std::scoped_lock lock(mutex_);
    OpenFile file{locate(call.device, call.file), call.mode == kReadAndWrite ? O_RDWR : O_RDONLY};
    if (const uint16_t status = file.place.openFile(file.access, file.descriptor)) {
        return status;
    }
    const auto length = file.descriptor.length();
    // A folder can be opened for reading as well, but it has no length here and is refused. The
    // descriptor closes with the local object.
    if (!length || *length > kLongestFile) {
        return kDeviceFailure;
    }
    call.length = *length;
    call.ident = ++lastIdent_;
    files_.emplace(call.ident, std::move(file));
    return 0;
}

uint16_t Files::create(FileCreateCall& call) {
    const std::scoped_lock lock(mutex_);
    // `access` is what ready uses to open the file again, so it leaves out O_CREAT and O_EXCL: the
    // file must then exist already.
    OpenFile file{.place = locate(call.device, call.file), .access = O_RDWR, .created = true};
    if (const uint16_t status = file.place.openFile(O_RDWR | O_CREAT | O_EXCL, file.descriptor)) {
        return status;
    }
    // This also marks the new file unsynced, so that closing it while still empty puts it on the
    // medium.
    markChanged(file);
    call.ident = ++lastIdent_;
    files_.emplace(call.ident, std::move(file));
    return 0;
}

uint16_t Files::read(FileReadCall& call) {
    const std::scoped_lock lock(mutex_);
    const OpenFile* file = readyFile(call.ident);
    // A range that reaches past the end of the file fails as a whole, since Descriptor::read wants
    // all the bytes.
    return file != nullptr && file->descriptor.read(call.offset, call.destination, call.length)
               ? 0
               : kDeviceFailure;
}

uint16_t Files::write(FileWriteCall& call) {
    const std::scoped_lock lock(mutex_);
    OpenFile* file = readyFile(call.ident);
    const auto oldLength = file != nullptr ? file->descriptor.length() : std::nullopt;
    // The sum is made in 64 bits. Offset 4294967290 with length 10 gives 4294967300 and is
    // refused, where 32 bits would wrap round to 4.
    if (!oldLength || uint64_t{call.offset} + call.length > kLongestFile) {
        return kDeviceFailure;
    }
    const std::string_view bytes(static_cast<const char*>(call.source), call.length);
    // The intent, with the old length, has to be on record before the first byte changes, and is
    // ended only once the bytes are written. Any step that fails leads to the path below.
    if (intent_.begin(file->place, *oldLength) && file->descriptor.write(call.offset, bytes) &&
        intent_.end()) {
        markChanged(*file);
        return 0;
    }
    // Cutting back to the old length takes away whatever was appended before the failure.
    file->descriptor.truncate(*oldLength);
    intent_.end();
    return kDeviceFailure;
}

uint16_t Files::close(HandleCall& call) {
    const std::scoped_lock lock(mutex_);
    const auto file = files_.find(call.ident);
    // If the release fails the entry stays in the map, so the caller can close the same ident
    // again.
    if (file == files_.end() || !file->second.release()) {
        return kDeviceFailure;
    }
    files_.erase(file);
    return 0;
}

void Files::setAside(uint32_t ident) {
    const std::scoped_lock lock(mutex_);
    if (const auto file = files_.find(ident); file != files_.end()) {
        // The entry stays whatever the outcome. If the sync failed, the file is still marked
        // unsynced and a later close tries again; if it succeeded, that close has only the entry
        // to remove.
        file->second.release();
    }
}

uint16_t Files::remove(PathCall& call) {
    const std::scoped_lock lock(mutex_);
    return locate(call.device, call.path).removeFile();
}

uint16_t Files::link(DevLinkCall& call) {
    const std::scoped_lock lock(mutex_);
    if (call.device == nullptr || call.parameter == nullptr || !suitsDevice(call.parameter)) {
        return kInvalidPath;
    }
    // Unlike addDevice, a link never redirects a name that is already in use.
    if (findDevice(call.device) != nullptr) {
        return kDeviceFailure;
    }
    const fs::path path = directory_ / call.parameter;
    // The overload with an error code turns a failure into a status instead of an exception.
    std::error_code error;
    fs::create_directories(path, error);
    if (error) {
        return kDeviceFailure;
    }
    call.ident = ++lastIdent_;
    devices_.push_back({call.device, path, call.ident});
    return 0;
}

uint16_t Files::unlink(HandleCall& call) {
    const std::scoped_lock lock(mutex_);
    const auto isMeant = [&](const Device& device) { return device.link == call.ident; };
    // Devices from addDevice have link 0, so an ident of 0 must be turned away or it would remove
    // them all.
    return call.ident != 0 && std::erase_if(devices_, isMeant) != 0 ? 0 : kUnknownDevice;
}

uint16_t Files::checkFolder(PathCall& call) {
    const std::scoped_lock lock(mutex_);
    Descriptor folder;
    return locate(call.device, call.path).openFolder(folder);
}

uint16_t Files::createFolder(PathCall& call) {
    const std::scoped_lock lock(mutex_);
    return locate(call.device, call.path).createFolder();
}

uint16_t Files::removeFolder(PathCall& call) {
    const std::scoped_lock lock(mutex_);
    return locate(call.device, call.path).removeFolder();
}

uint16_t Files::openListing(DirOpenCall& call) {
    const std::scoped_lock lock(mutex_);
    Listing listing{locate(call.device, call.path)};
    // The whole folder is read now. Later reads walk through this copy, so changes in the folder
    // do not disturb them.
    if (const uint16_t status = listing.place.list(clocks_.utcOffset(), listing.entries)) {
        return status;
    }
    call.ident = ++lastIdent_;
    listings_.emplace(call.ident, std::move(listing));
    return 0;
}

uint16_t Files::readListing(DirReadCall& call) {
    const std::scoped_lock lock(mutex_);
    const auto found = listings_.find(call.ident);
    // A full DirEntry is written below, so the caller's entry must have room for one.
    if (found == listings_.end() || call.entrySize < sizeof(DirEntry)) {
        return kDeviceFailure;
    }
    Listing& listing = found->second;
    if (listing.next == listing.entries.size()) {
        return kEndOfListing;
    }
    *call.entry = listing.entries[listing.next++];
    return 0;
}

uint16_t Files::restartListing(DirReadCall& call) {
    const std::scoped_lock lock(mutex_);
    const auto found = listings_.find(call.ident);
    if (found == listings_.end()) {
        return kDeviceFailure;
    }
    Listing& listing = found->second;
    // The folder is read afresh under the same ident, so files that came or went since the last
    // reading now show. If that fails, the listing still has to be closed.
    listing.entries.clear();
    listing.next = 0;
    return listing.place.list(clocks_.utcOffset(), listing.entries);
}

uint16_t Files::closeListing(HandleCall& call) {
    const std::scoped_lock lock(mutex_);
    return listings_.erase(call.ident) != 0 ? 0 : kDeviceFailure;
}

// The pointer leads into the vector, so it holds only until a device is added or removed. A null
// name is compared as an empty one.
Files::Device* Files::findDevice(const char* name) {
    const auto device = std::ranges::find_if(devices_, [name](const Device& candidate) {
        return llvm::StringRef(name).equals_insensitive(candidate.name);
    });
    return device != devices_.end() ? &*device : nullptr;
}

// An unknown device is not refused here. It gives a Place with an empty folder path, and the
// status is left to the operation on that Place.
Place Files::locate(const char* device, const char* name) {
    const Device* known = findDevice(device);
    return {known != nullptr ? known->path : fs::path(), name != nullptr ? name : ""};
}

// A file that was set aside is opened again here, so reads and writes go on as before. Null means
// an unknown ident or a file that could not be reopened.
Files::OpenFile* Files::readyFile(uint32_t ident) {
    const auto file = files_.find(ident);
    return file != files_.end() && file->second.ready() ? &file->second : nullptr;
}

// The kernel dates files by a coarse clock, which would leave those of one tick in no order.
void Files::markChanged(OpenFile& file) {
    const auto now = chrono::system_clock::now().time_since_epoch();
    // Each change is dated at least one microsecond after the last, even if the clock stands still
    // or is set back. Two changes at microsecond 500 get 500 and 501.
    lastChange_ = std::max(chrono::floor<chrono::microseconds>(now), ++lastChange_);
    const auto seconds = chrono::floor<chrono::seconds>(lastChange_);
    timespec change{};
    change.tv_sec = seconds.count();
    // 2500000 microseconds become 2 seconds and 500000000 nanoseconds.
    change.tv_nsec = chrono::nanoseconds(lastChange_ - seconds).count();
    const timespec times[] = {change, change};
    futimens(file.descriptor.get(), times);
    file.unsynced = true;
}

bool Files::OpenFile::ready() {
    return descriptor || place.openFile(access, descriptor) == 0;
}

bool Files::OpenFile::release() {
    // A file that was set aside with its sync outstanding is opened again for another try. If that
    // or the sync fails, `unsynced` stays true.
    if (unsynced && ready() && descriptor.sync()) {
        Descriptor parent;
        // A new file also needs its entry in the parent folder synced, or it could be lost with
        // its data intact. For a file that existed before, its own sync is enough.
        unsynced = created && (place.openParent(parent) != 0 || !parent.sync());
    }
    descriptor = {};
    return !unsynced;
}

}  // namespace host
