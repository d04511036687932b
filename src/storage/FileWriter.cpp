#include "storage/FileWriter.h"

#include "storage/CsvFormat.h"
#include "storage/files/FileUtilities.h"

namespace vorn::VnData {

FileWriter::FileWriter(const Destination& destination, const SeriesRules& rules,
                       uint32_t fileNumber)
    : RotatingWriter(destination, rules, fileNumber,
                     [destination](const std::string& name) {
                         return FileUtilities::beginsAsCsv(destination.file, name,
                                                           destination.device);
                     }),
      pattern_(rules.pattern) {}

void FileWriter::prepare(const std::string& data, const std::string& header,
                         const std::string& descriptionsHeader) {
    prepareData(data, pattern_);
    std::string headings = header + descriptionsHeader;
    if (headings != headings_) {
        headings_ = std::move(headings);
        headed_.clear();
    }
}

Status FileWriter::write() {
    const Work work(*this);
    if (const Status status = open_(); status < 0) {
        return status;
    }
    const Status written = FileUtilities::report(append_(), destination_.info);
    size_ = destination_.file.size();
    const Status closed = destination_.file.close();
    if (written < 0) {
        return written;
    }
    lastLength_ = data_.size();
    return FileUtilities::report(closed, destination_.info);
}

void FileWriter::onReset(bool ringBuffer) {
    RotatingWriter::onReset(ringBuffer);
    isUnfinished_ = false;
    headed_.clear();
}

// Opens the file that is to take the data, and creates it anew if someone has deleted it.
//
// The rows go on in a file that was there before only if it begins with their headings: after a
// restart the latest file may be another series', since a series of documents leaves none of its
// own, or one of other columns or another header.
Status FileWriter::open_() {
    if (!isUnfinished_) {
        if (const Status status = creator().execute(data_.size(), name_, size_); status < 0) {
            return status;
        }
        isUnfinished_ = size_ == 0;
    }
    if (!isUnfinished_ && name_ != headed_) {
        if (!FileUtilities::beginsWith(destination_.file, name_, destination_.device, headings_)) {
            return openNew_();
        }
        headed_ = name_;
    }
    const Status opened = FileUtilities::report(
        destination_.file.open(name_.c_str(), destination_.device.c_str(), false),
        destination_.info);
    if (opened == 0 || isUnfinished_) {
        return opened;
    }
    // The current file cannot be had, perhaps because it is being read: go on in a new one.
    return openNew_();
}

Status FileWriter::openNew_() {
    if (const Status status = creator().createFile(name_, size_); status < 0) {
        return status;
    }
    creator().makeRoom();
    isUnfinished_ = true;
    return FileUtilities::report(
        destination_.file.open(name_.c_str(), destination_.device.c_str(), false),
        destination_.info);
}

// The headings are a single write, so that a file has all of them or is empty.
Status FileWriter::append_() {
    IFileWrapper& file = destination_.file;
    if (file.size() == 0) {
        if (const Status status = file.write(headings_.data(), headings_.size()); status < 0) {
            return status;
        }
        fileNumber_.increase(isUnfinished_ ? 1 : 0);
        headed_ = name_;
    }
    isUnfinished_ = false;
    return file.write(data_.data(), data_.size());
}

}  // namespace vorn::VnData
