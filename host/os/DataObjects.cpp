/*
 * Keeps data objects as memory-mapped files in one folder, so that their content outlasts the
 * process. A file is called after the object's name and memory code, and the constructor takes up
 * again the files that fit this pattern. Callers find an object by name, then use its ident to
 * move, remove or write it, or its data pointer to reach the memory directly. The public methods
 * hold the mutex while they work; the private helpers take no lock and rely on their caller for
 * it.
 */
#include "host/os/DataObjects.h"

#include <fcntl.h>
#include <llvm/ADT/StringRef.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <set>

#include "platform/Files.h"

namespace host {

namespace fs = std::filesystem;
using namespace vorn::Os;

namespace {

constexpr uint16_t kInvalidName = 20600;
constexpr uint16_t kObjectExists = 20601;
constexpr uint16_t kOutsideObject = 20606;
constexpr uint16_t kNotFound = vorn::codeOf(vorn::Code::kObjectNotFound);

// Idents run from 1 to this. The value after it is left out because next() takes it as the request
// to start the list.
constexpr uint32_t kLastIdent = kModuleListStart - 1;
constexpr uint64_t kLongestObject = std::numeric_limits<int32_t>::max();

// Where an object is made before it gets its name.
constexpr char kDraft[] = "draft";

// The name becomes part of a file name, so a slash would lead out of the folder. It must also fit
// into a list entry with its closing zero.
bool isValidName(llvm::StringRef name) {
    return !name.empty() && name.size() < sizeof(ModuleListEntry::name) && !name.contains('/');
}

}  // namespace

DataObjects::DataObjects(fs::path folder) : folder_(std::move(folder)) {
    makeFolder(folder_);
    // A draft can be left over when the process ended in the middle of create().
    unlink((folder_ / kDraft).c_str());
    // The set sorts the paths, so idents do not depend on the order in which the file system lists
    // the folder.
    for (const fs::path& file : std::set<fs::path>(fs::directory_iterator(folder_), {})) {
        takeUp(file);
    }
}

std::vector<std::string> DataObjects::names() {
    const std::scoped_lock lock(mutex_);
    std::vector<std::string> names;
    names.reserve(objects_.size());
    for (const auto& [ident, object] : objects_) {
        names.push_back(object.name);
    }
    std::ranges::sort(names);
    return names;
}

fs::path DataObjects::path(const std::string& name) {
    const std::scoped_lock lock(mutex_);
    const auto found = find(name.c_str());
    return found != objects_.end() ? fileOf(name, found->second.memoryCode) : fs::path();
}

uint16_t DataObjects::create(DataObjectCall& call) {
    const std::scoped_lock lock(mutex_);
    if (!isValidName(call.name)) {
        return kInvalidName;
    }
    if (find(call.name) != objects_.end()) {
        return kObjectExists;
    }
    // With every ident in use, add() would search for a free one forever.
    if (call.length > kLongestObject || objects_.size() == kLastIdent) {
        return kDeviceFailure;
    }
    // The space is claimed now, since a store into a hole on a full disk would end the process.
    const fs::path draft = folder_ / kDraft;
    const Descriptor file(draft, O_RDWR | O_CREAT | O_TRUNC);
    // A length of 0 fails as well, since an empty file cannot be mapped.
    Mapping data = posix_fallocate(file.get(), 0, call.length) == 0 ? map(file) : Mapping();
    // The rename comes last, so a file under an object's name already has its full size. The
    // mapping belongs to the file and not to its name, and stays valid.
    if (!data || std::rename(draft.c_str(), fileOf(call.name, call.memoryCode).c_str()) != 0) {
        unlink(draft.c_str());
        return kDeviceFailure;
    }
    describe(*add({call.name, call.memoryCode, std::move(data)}), call);
    return 0;
}

uint16_t DataObjects::info(DataObjectCall& call) {
    const std::scoped_lock lock(mutex_);
    const auto found = find(call.name);
    if (found == objects_.end()) {
        return kNotFound;
    }
    describe(*found, call);
    return 0;
}

uint16_t DataObjects::move(DataObjectCall& call) {
    const std::scoped_lock lock(mutex_);
    const auto found = objects_.find(call.ident);
    if (found == objects_.end()) {
        return kNotFound;
    }
    Object& object = found->second;
    // Only the file's extension changes, so the data stays at its address. The stored code follows
    // after the rename has worked; otherwise the object would no longer match its file.
    if (std::rename(fileOf(object.name, object.memoryCode).c_str(),
                    fileOf(object.name, call.memoryCode).c_str()) != 0) {
        return kDeviceFailure;
    }
    object.memoryCode = call.memoryCode;
    describe(*found, call);
    return 0;
}

uint16_t DataObjects::remove(DataObjectCall& call) {
    const std::scoped_lock lock(mutex_);
    const auto found = objects_.find(call.ident);
    if (found == objects_.end()) {
        return kNotFound;
    }
    std::error_code error;
    // The file goes first: if that fails, the object stays usable under its ident.
    fs::remove(fileOf(found->second.name, found->second.memoryCode), error);
    if (error) {
        return kDeviceFailure;
    }
    // This unmaps the memory, so a data pointer handed out earlier must no longer be used.
    objects_.erase(found);
    return 0;
}

uint16_t DataObjects::write(DataObjectWriteCall& call) {
    const std::scoped_lock lock(mutex_);
    const auto found = objects_.find(call.ident);
    if (found == objects_.end()) {
        return kNotFound;
    }
    const Object& object = found->second;
    // The sum is taken in 64 bits. In 32 bits, offset 4294967295 with length 2 would wrap to 1 and
    // pass.
    if (uint64_t{call.offset} + call.length > object.length()) {
        return kOutsideObject;
    }
    std::copy_n(static_cast<const char*>(call.source), call.length,
                object.data.get() + call.offset);
    return 0;
}

uint16_t DataObjects::next(uint16_t previous, uint16_t& index, ModuleListEntry& entry) {
    const std::scoped_lock lock(mutex_);
    // Takes the first ident above the previous one, so a listing goes on even if the previous
    // object has been removed in between.
    const auto found = objects_.upper_bound(previous == kModuleListStart ? 0 : previous);
    if (found == objects_.end()) {
        return kNotFound;
    }
    index = found->first;
    entry = {.name = {}, .kind = kDataObjectKind};
    // copy() writes no closing zero; the entry was zeroed just before, and its last byte is left
    // alone.
    found->second.name.copy(entry.name, sizeof entry.name - 1);
    return 0;
}

void DataObjects::Unmap::operator()(char* data) const {
    munmap(data, length);
}

// The pages are brought in at once, so that the cyclic task does not wait for them to be read.
DataObjects::Mapping DataObjects::map(const Descriptor& file) {
    // A length that cannot be read counts as 0 and is turned down with it.
    const uint64_t length = file.length().value_or(0);
    if (length == 0 || length > kLongestObject) {
        return {};
    }
    // MAP_SHARED carries what is stored in memory to the file. The mapping outlives the
    // descriptor, which callers close soon after.
    void* data =
        mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, file.get(), 0);
    if (data == MAP_FAILED) {
        return {};
    }
    return {static_cast<char*>(data), Unmap{static_cast<uint32_t>(length)}};
}

void DataObjects::describe(const Objects::value_type& entry, DataObjectCall& call) {
    const auto& [ident, object] = entry;
    call.ident = ident;
    call.length = object.length();
    call.memoryCode = object.memoryCode;
    // The caller gets the mapped memory itself, not a copy, and what it stores there does not pass
    // through the mutex.
    call.data = object.data.get();
}

void DataObjects::takeUp(const fs::path& file) {
    const std::string name = file.stem();
    uint32_t memoryCode = 0;
    // Text that is no number leaves the code at 0, and the comparison with fileOf() below then
    // sorts the file out.
    llvm::StringRef(file.extension().native()).substr(1).getAsInteger(10, memoryCode);
    // The name is put together again and compared, so just the exact spelling counts: "oven.12" is
    // taken up, while "oven.012" also reads as 12 but is ignored. Of two files with the same name
    // and different codes, the first in order wins.
    if (!isValidName(name) || file != fileOf(name, memoryCode) ||
        find(name.c_str()) != objects_.end() || objects_.size() == kLastIdent) {
        return;
    }
    // A symbolic link is not followed, and a file that cannot be mapped is passed over without an
    // error.
    if (Mapping data = map(Descriptor(file, O_RDWR | O_NOFOLLOW | O_NONBLOCK))) {
        add({name, memoryCode, std::move(data)});
    }
}

// Idents go round, so that a stale one does not at once stand for another object.
DataObjects::Objects::iterator DataObjects::add(Object object) {
    do {
        // Counts 1, 2 and so on up to kLastIdent, then starts at 1 again; 0 is never given out.
        // The loop ends because both callers check first that an ident is free.
        lastIdent_ = lastIdent_ % kLastIdent + 1;
    } while (objects_.contains(lastIdent_));
    return objects_.emplace(lastIdent_, std::move(object)).first;
}

DataObjects::Objects::iterator DataObjects::find(const char* name) {
    // The map is ordered by ident, so a search by name goes through the objects one by one.
    return std::ranges::find_if(
        objects_, [name](const auto& entry) { return llvm::StringRef(name) == entry.second.name; });
}

fs::path DataObjects::fileOf(const std::string& name, uint32_t memoryCode) const {
    // The name "oven" with code 2 gives "oven.2". takeUp() reads the code after the last dot, so a
    // name may contain dots itself.
    return folder_ / (name + '.' + std::to_string(memoryCode));
}

}  // namespace host
