#include "storage/EncryptedFile.h"

#include "storage/CsvFormat.h"
#include "storage/encryption/IntermediateFile.h"
#include "storage/files/FileUtilities.h"

namespace vorn::VnData {
namespace {

// A file that cannot be read just now gets the benefit of the doubt; the conversion looks again.
// A CSV file of the same pattern, which a recorder of the other file type wrote, gets none.
bool mayBeIntermediate(const Destination& destination, const std::string& name) {
    if (FileUtilities::beginsAsCsv(destination.file, name, destination.device)) {
        return false;
    }
    return IntermediateFile::check(name, destination.device) != IntermediateFile::kForeign;
}

// The longest run of whole lines at the start of `text` that fits an intermediate file, or as much
// as fits of a single line that does not.
llvm::StringRef firstPiece(llvm::StringRef text) {
    constexpr size_t kRoom = IntermediateFile::kLargestFile;
    if (text.size() <= kRoom) {
        return text;
    }
    const size_t lastEnd = text.take_front(kRoom).rfind(Csv::kLineEnd);
    return text.take_front(lastEnd == llvm::StringRef::npos ? kRoom
                                                            : lastEnd + Csv::kLineEnd.size());
}

}  // namespace

EncryptedFile::EncryptedFile(const Destination& destination, const std::string& pattern,
                             uint32_t fileNumber)
    : GuardedWriter(destination, fileNumber),
      pattern_(pattern),
      creator_(destination, pattern, fileNumber_, [destination](const std::string& name) {
          return mayBeIntermediate(destination, name);
      }) {
    publish();
}

void EncryptedFile::prepare(const std::string& data, const std::string& /*header*/,
                            const std::string& /*descriptionsHeader*/) {
    prepareData(data, pattern_);
}

// A file for each piece of the text, and none without one. Should one fail, the pieces written
// before it go as well, so that the rows, which will be offered again, are not repeated; a file
// that cannot be deleted yet is no longer held, since it is not whole, and is deleted later.
Status EncryptedFile::write() {
    const Work work(*this);
    removeBroken_();
    if (data_.empty()) {
        return 0;
    }
    const size_t heldBefore = creator_.names().size();
    for (llvm::StringRef rest = data_; !rest.empty();) {
        const llvm::StringRef piece = firstPiece(rest);
        rest = rest.drop_front(piece.size());
        if (const Status status = writePiece_(piece); status != 0) {
            while (creator_.names().size() > heldBefore) {
                broken_.push_back(creator_.names().back());
                creator_.letGo(creator_.names().size() - 1);
            }
            removeBroken_();
            return status;
        }
    }

    total_ = 0;
    for (const std::string& name : creator_.names()) {
        size_ = FileUtilities::size(destination_.file, name, destination_.device);
        total_ += size_;  // the newest comes last
    }
    fileNumber_.increase();
    return 0;
}

void EncryptedFile::removeBroken_() {
    std::erase_if(broken_, [this](const std::string& name) {
        const Status status = FileUtilities::deleteFile(name, destination_.device);
        return status == 0 || status == kNoSuchFile;
    });
}

Status EncryptedFile::writePiece_(llvm::StringRef piece) {
    if (const Status status = creator_.execute(piece.size(), name_, size_); status != 0) {
        return status;
    }
    const Status status = IntermediateFile::write(name_, destination_.device, piece);
    return status == 0 ? 0 : FileUtilities::report(status, destination_.info);
}

uint32_t EncryptedFile::totalSize() {
    const Work work(*this);
    return total_;
}

void EncryptedFile::letGo(size_t index) {
    GuardedWriter::letGo(index);
    total_ = 0;
}

void EncryptedFile::onReset(bool /*ringBuffer*/) {
    total_ = 0;
    creator_.reset();
}

}  // namespace vorn::VnData
