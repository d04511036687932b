/*
 * Keeps two sets of progress values: the background's own fields, and a published copy under the
 * recorder's mutex that the getters read. A piece of work starts with catchUp_(), which takes over
 * a requested number or reset, and ends with publish(), which hands the results back. A reset that
 * arrives in between takes precedence over those results.
 */
#include "storage/files/GuardedWriter.h"

#include <mutex>
#include <utility>

#include "_Shared/strings/Strings.h"
#include "storage/files/FileUtilities.h"

namespace vorn::VnData {

GuardedWriter::GuardedWriter(const Destination& destination, uint32_t fileNumber)
    : destination_(destination), fileNumber_(fileNumber), shown_{.number = fileNumber} {}

void GuardedWriter::reset(bool ringBuffer) {
    const std::scoped_lock lock(destination_.mutex);
    // Number, size and last length fall back to 0. `holdsFiles` is carried over because the
    // creator keeps its files until the background has carried out the reset.
    shown_ = {.isRing = ringBuffer, .holdsFiles = shown_.holdsFiles};
    shownName_.clear();
    resetOwed_ = true;
    count_();
}

void GuardedWriter::setFileNumber(uint32_t number) {
    const std::scoped_lock lock(destination_.mutex);
    shown_.number = number;
    count_();
}

std::string GuardedWriter::getFileName() {
    Name name;
    {
        const std::scoped_lock lock(destination_.mutex);
        // Names of up to 128 characters fit in the inline storage of `Name`, so this copy needs no
        // allocation under the lock. The std::string is built after the lock is released.
        name = shownName_;
    }
    return std::string(name);
}

void GuardedWriter::copyFileName(char* buffer, uint32_t size) {
    const std::scoped_lock lock(destination_.mutex);
    // One byte is kept for the terminator, so `size` must be at least 1.
    const llvm::StringRef name = fittingText(shownName_, size - 1);
    *std::copy(name.begin(), name.end(), buffer) = '\0';
}

uint32_t GuardedWriter::getFileNumber() {
    return published().number;
}

uint32_t GuardedWriter::getFileSize() {
    return published().size;
}

bool GuardedWriter::holdsFiles() {
    return published().holdsFiles;
}

const std::vector<std::string>& GuardedWriter::names() {
    // Carries out a pending reset first, so the list belongs to the current series. The result
    // refers to the creator's own list and changes with it.
    const Work work(*this);
    return creator().names();
}

void GuardedWriter::letGo(size_t index) {
    // There is no catchUp_() here: a reset carried out now could change the list that `index` was
    // taken from.
    creator().letGo(index);
    publish();
}

// After the change, so that whoever sees the count sees the change.
void GuardedWriter::count_() {
    // The release pairs with the acquire in changes().
    changes_.fetch_add(1, std::memory_order_release);
    destination_.changes.fetch_add(1, std::memory_order_release);
}

GuardedWriter::Progress GuardedWriter::published() const {
    const std::scoped_lock lock(destination_.mutex);
    return shown_;
}

void GuardedWriter::prepareData(const std::string& data, const std::string& pattern) {
    const Work work(*this);
    // `data_` only refers to the caller's string, which must outlive the write.
    data_ = data;
    if (name_.empty()) {
        FileUtilities::generateName(pattern, name_, destination_.info);
    }
}

void GuardedWriter::catchUp_() {
    std::unique_lock lock(destination_.mutex);
    const Progress shown = shown_;
    // Cleared under the same lock as the copy above, so a reset that comes later sets it again and
    // is handled by the next piece of work.
    const bool wasReset = std::exchange(resetOwed_, false);
    // onReset() may list the device, and the cyclic task must not wait on the mutex for that long.
    lock.unlock();

    fileNumber_.setTo(shown.number);
    if (wasReset) {
        name_.clear();
        size_ = lastLength_ = 0;
        onReset(shown.isRing);
    }
}

void GuardedWriter::publish() {
    const std::scoped_lock lock(destination_.mutex);
    shown_.holdsFiles = !creator().names().empty();
    // With a reset still owed, these results belong to the old series. If a reset sets the number
    // to 0 while a write raises the count from 7 to 8, the shown number stays 0 and the next
    // catchUp_() brings the background to 0 too.
    if (!resetOwed_) {
        shown_.number = fileNumber_.currentValue();
        shown_.size = size_;
        shown_.lastLength = lastLength_;
        shownName_ = name_;
        count_();
    }
}

RotatingWriter::RotatingWriter(const Destination& destination, const SeriesRules& rules,
                               uint32_t fileNumber, const KeptKindTest& isOwnKind)
    : GuardedWriter(destination, fileNumber),
      finite_(destination, rules, fileNumber_, isOwnKind),
      ring_(destination, rules, fileNumber_, isOwnKind) {
    // This cannot move to the base constructor, because publish() calls creator(), which is pure
    // virtual there. Here both creators exist and what they took over can be shown.
    publish();
}

bool RotatingWriter::isFull() {
    const Progress shown = published();
    // Works on the published values, not on the background's fields, which may be changing at this
    // moment. A ring is never full.
    return !shown.isRing && finite_.isFullAt(shown.number, shown.lastLength, shown.size);
}

void RotatingWriter::onReset(bool ringBuffer) {
    finite_.reset();
    ring_.reset();
    creator_ = ringBuffer ? static_cast<FileCreator*>(&ring_) : &finite_;
    if (ringBuffer) {
        ring_.takeOverSeries();
    }
}

}  // namespace vorn::VnData
