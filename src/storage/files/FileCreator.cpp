/*
 * Decides which file of a series the next write goes to, and creates it when needed. Each
 * execute() runs perform(): it returns to a file taken over earlier, asks newFileIsNeeded(), and
 * if need be creates a file under a free name and then calls makeRoom(). The finite series, the
 * ring buffer and the series with waiting files differ in how they answer those steps and in what
 * they take over. They share names_, oldest first, whose last entry is the current file, and
 * haveFile_, which marks that file as taken over rather than created here.
 */
#include "storage/files/FileCreator.h"

#include <algorithm>

#include "storage/files/FileNames.h"
#include "storage/files/FileUtilities.h"

namespace vorn::VnData {

void FileCreator::init(uint32_t max, KindTest isOwnKind) {
    takeOver(destination_.listFiles, isOwnKind, std::min(counter_.currentValue(), max));
}

void FileCreator::takeOver(const ListFiles& listing, KindTest isOwnKind, uint32_t max) {
    takeOver(listing.read(rules_.pattern, max == 0 ? 0 : UINT32_MAX), isOwnKind, max);
    if (haveFile_) {
        const ListFiles::Selection series = listing.madeFrom(rules_.pattern);
        // When the newest file of the pattern is not one of ours, writing on in our older one
        // would break the order of the series; the flag makes sizeLimitReached() ask for a new
        // file.
        superseded_ = !series.empty() && series.back()->name != names_.back();
    }
}

// The newest first, so that strangers with names of the pattern crowd out none of its own.
void FileCreator::takeOver(const ListFiles::Selection& files, KindTest isOwnKind, uint32_t max) {
    // The size test includes names already held, and names are appended, so a caller that wants a
    // fresh list must clear it first.
    for (auto file = files.rbegin(); file != files.rend() && names_.size() < max; ++file) {
        if (isOwnKind((*file)->name)) {
            names_.push_back((*file)->name);
        }
    }
    std::ranges::reverse(names_);
    haveFile_ = !names_.empty();
}

void FileCreator::reset() {
    suffix_ = 1;
    // A file taken over and not yet replaced stays known, so that the next write can continue it.
    if (!haveFile_) {
        names_.clear();
    }
}

bool FileCreator::isFull(uint32_t length, uint32_t size) const {
    return isFullAt(counter_.currentValue(), length, size);
}

bool FileCreator::isFullAt(uint32_t count, uint32_t length, uint32_t size) const {
    // With maxFiles at 3, a count of 3 is full only once the current file has no room for `length`
    // more bytes; a count of 4 is full at any size.
    return count > rules_.maxFiles || (count == rules_.maxFiles && exceedsSize_(length, size));
}

void FileCreator::tryRecoverFileName(std::string& name) const {
    if (haveFile_ && !names_.empty()) {
        name = names_.back();
    }
}

Status FileCreator::generateName(std::string& name) {
    continueNumbering_(name);
    std::string plain;
    FileUtilities::generateName(rules_.pattern, plain, destination_.info);

    const bool isConstant = rules_.pattern.find('%') == std::string::npos;
    // A pattern without '%' gives the same name each time, so after the first file the search
    // starts with a number instead of the plain name.
    const bool isNumbered = isConstant && (counter_.currentValue() != 0 || suffix_ > 1);
    std::string candidate = isNumbered ? numberedName(plain, suffix_++) : plain;

    // A file that merely cannot be opened now must not pass for a free name.
    Status status = 0;
    while ((status = FileUtilities::lookFor(destination_.file, candidate, destination_.device)) ==
           0) {
        candidate = numberedName(plain, suffix_++);
    }
    if (status != kNoSuchFile) {
        return status;
    }
    name = std::move(candidate);
    return 0;
}

bool FileCreator::newFileIsNeeded(uint32_t /*length*/, uint32_t& /*size*/, const char* /*name*/) {
    return false;
}

Status FileCreator::createFile(std::string& name, uint32_t& size) {
    const uint32_t firstSuffix = suffix_;
    std::string fresh = name;
    Status status = generateName(fresh);
    if (status == 0) {
        status = destination_.file.create(fresh.c_str(), destination_.device.c_str(), false);
        destination_.file.close();
    }
    if (status < 0) {
        // Gives back the numbers used up by the failed attempt, so that a retry leaves no gap.
        // `name` and `size` are still those of the old file.
        suffix_ = firstSuffix;
        return status;
    }
    names_.push_back(fresh);
    name = std::move(fresh);
    size = 0;
    haveFile_ = superseded_ = false;
    return 0;
}

// An old file goes only once the new one is there, so that failed attempts cost nothing.
Status FileCreator::perform(uint32_t length, std::string& name, uint32_t& size) {
    tryRecoverFileName(name);
    // The call may also refresh `size` from the disk. Even when it sees no need, a file is created
    // if none is counted or none is held.
    if (!newFileIsNeeded(length, size, name.c_str()) && counter_.currentValue() != 0 &&
        !names_.empty()) {
        return 0;
    }
    const Status status = createFile(name, size);
    if (status == 0) {
        makeRoom();
    }
    return status;
}

bool FileCreator::sizeLimitReached(uint32_t length, uint32_t& size, const char* name) const {
    // The caller's size does not cover what a file taken over already contained, so it is looked
    // up on the device.
    if (haveFile_) {
        size = FileUtilities::size(destination_.file, name, destination_.device);
    }
    return superseded_ || exceedsSize_(length, size);
}

void FileCreator::deleteOldest() {
    destination_.file.remove(names_.front().c_str(), destination_.device.c_str());
    letGo(0);
}

bool FileCreator::exceedsSize_(uint32_t length, uint32_t size) const {
    const uint32_t kilobytes = std::min(rules_.maxFileSize, rules_.maxFileSizeCap);
    const uint64_t limit = std::min<uint64_t>(uint64_t{kilobytes} * 1024, UINT32_MAX);
    // Reaching the limit counts as exceeding it: at 1 kB, 1000 bytes plus 24 make 1024 and call
    // for a new file. The sum is 64 bits wide so that it cannot wrap, and a limit of 0 is met by
    // any write.
    return uint64_t{size} + length >= limit;
}

// Takes what the previous name has beyond the pattern's stem and "_" for its number.
void FileCreator::continueNumbering_(llvm::StringRef previous) {
    const size_t patternLength = rules_.pattern.size();
    if (patternLength < kExtensionLength || previous.size() < patternLength + 2) {
        return;
    }
    // For a four-character extension, pattern "data.csv" and previous name "data_12.csv", this
    // leaves "12". The search then starts at 12, finds it taken and goes on to 13. Text that is no
    // number leaves suffix_ alone.
    const llvm::StringRef digits =
        previous.drop_back(kExtensionLength).drop_front(patternLength - kExtensionLength + 1);
    uint32_t number = 0;
    if (!digits.getAsInteger(10, number)) {
        suffix_ = std::max(suffix_, number);
    }
}

FiniteFileCreator::FiniteFileCreator(const Destination& destination, const SeriesRules& rules,
                                     const Counter& counter, KindTest isOwnKind)
    : FileCreator(destination, rules, counter) {
    init(1, isOwnKind);
}

Status FiniteFileCreator::execute(uint32_t length, std::string& name, uint32_t& size) {
    return perform(length, name, size);
}

bool FiniteFileCreator::newFileIsNeeded(uint32_t length, uint32_t& size, const char* name) {
    // Once the count limit is reached, no further file is asked for, however large the current one
    // has become.
    return sizeLimitReached(length, size, name) && !countLimitReached();
}

void FiniteFileCreator::makeRoom() {
    // Forgets all names but the newest, which createFile() has just added; the files themselves
    // stay on the device.
    names_.erase(names_.begin(), names_.end() - 1);
}

RingBufferFileCreator::RingBufferFileCreator(const Destination& destination,
                                             const SeriesRules& rules, const Counter& counter,
                                             KeptKindTest isOwnKind)
    : FileCreator(destination, rules, counter), isOwnKind_(std::move(isOwnKind)) {
    // Uses the member, as the parameter has been moved from. The test is kept because
    // takeOverSeries() needs it again later.
    init(rules.maxFiles, isOwnKind_);
}

Status RingBufferFileCreator::execute(uint32_t length, std::string& name, uint32_t& size) {
    return perform(length, name, size);
}

bool RingBufferFileCreator::newFileIsNeeded(uint32_t length, uint32_t& size, const char* name) {
    return sizeLimitReached(length, size, name);
}

// By the files held rather than by those counted, so that those of earlier series count too.
void RingBufferFileCreator::makeRoom() {
    // At least one name always stays, so the file just created survives even when maxFiles is 0.
    while (names_.size() > std::max(rules_.maxFiles, 1U)) {
        deleteOldest();
    }
}

void RingBufferFileCreator::takeOverSeries() {
    // Lists the device afresh instead of using the shared listing. The reader is declared first
    // because the listing works through it.
    DirReadX reader(destination_.device);
    ListFiles listing(reader);
    listing.read();
    names_.clear();
    takeOver(listing, isOwnKind_, rules_.maxFiles);
    // They count towards the bound, but the series writes on in a file of its own: its columns,
    // and so the headings of its file, may be others.
    closeTakenOver();
}

AlwaysNew::AlwaysNew(const Destination& destination, const std::string& pattern,
                     const Counter& counter, KindTest isOwnKind)
    : FileCreator(destination, {pattern, kAnyNumberOfFiles, kOneWritePerFile}, counter) {
    takeOver(destination.listFiles.madeFrom(pattern), isOwnKind, UINT32_MAX);
}

Status AlwaysNew::execute(uint32_t length, std::string& name, uint32_t& size) {
    return perform(length, name, size);
}

void AlwaysNew::reset() {
    // The base class would clear the names when no file was taken over. Setting them aside
    // restarts the numbering but keeps the files that are still waiting.
    std::vector<std::string> waiting = std::move(names_);
    FileCreator::reset();
    names_ = std::move(waiting);
}

}  // namespace vorn::VnData
