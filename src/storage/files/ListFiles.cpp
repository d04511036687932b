/*
 * Reads the directory into one list, sorted by date, and answers the pattern queries from it
 * without going back to the device. Selections hold pointers into that list, so a later read() of
 * the directory or a sweepEmpty() invalidates them.
 */
#include "storage/files/ListFiles.h"

#include <algorithm>

#include "storage/files/FileNames.h"
#include "storage/files/FileUtilities.h"

namespace vorn::VnData {
namespace {

constexpr size_t kMostEntries = 100000;

template <class T>
void keepLast(std::vector<T>& list, size_t count) {
    // The minimum keeps the whole list when `count` exceeds its size: of 3 entries, a count of 5
    // erases none and a count of 2 erases the first.
    list.erase(list.begin(), list.end() - static_cast<ptrdiff_t>(std::min(count, list.size())));
}

template <class Predicate>
ListFiles::Selection select(const std::vector<FileObject>& entries, Predicate isWanted) {
    ListFiles::Selection selection;
    for (const FileObject& entry : entries) {
        if (isWanted(entry.name)) {
            selection.push_back(&entry);
        }
    }
    return selection;
}

}  // namespace

void ListFiles::read() {
    all_.clear();
    reader_.reset();
    // A busy device is asked again. Any other status but 0 ends the loop, and the entries read so
    // far are kept.
    do {
        reader_.read();
        if (reader_.status() == 0) {
            all_.push_back({reader_.name(), reader_.date(), reader_.isEmptyFile()});
        }
    } while (reader_.status() == 0 || reader_.status() == Os::kBusy);

    // Of two entries with the same date, the one read later is the older.
    std::ranges::reverse(all_);
    // The sort must be stable to keep the reversed order among equal dates: A and then B, read
    // with the same date, end up as B, A.
    std::ranges::stable_sort(all_, {}, &FileObject::date);
    keepLast(all_, kMostEntries);
}

ListFiles::Selection ListFiles::read(const std::string& pattern, uint32_t max) const {
    const NameMatcher matcher(pattern);
    Selection matches = select(all_, [&](const auto& name) { return matcher.matches(name); });
    keepLast(matches, max);
    return matches;
}

ListFiles::Selection ListFiles::madeFrom(const std::string& pattern) const {
    const NameMatcher matcher(pattern);
    return select(all_, [&](const auto& name) { return matcher.couldHaveMade(name); });
}

void ListFiles::sweepEmpty(const std::string& pattern, const std::string& device) {
    const NameMatcher matcher(pattern);
    // The order of the conditions matters: deletion is reached only for an empty file with a
    // fitting name. An entry whose deletion fails stays in the list.
    std::erase_if(all_, [&](const FileObject& entry) {
        return entry.isEmpty && matcher.couldHaveMade(entry.name) &&
               FileUtilities::deleteFile(entry.name, device) == 0;
    });
}

}  // namespace vorn::VnData
