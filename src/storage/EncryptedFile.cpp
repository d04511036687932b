#include "storage/EncryptedFile.h"

#include "storage/encryption/IntermediateFile.h"
#include "storage/files/FileUtilities.h"

namespace vorn::VnData {
namespace {

// A file that cannot be read just now gets the benefit of the doubt; the conversion looks again.
bool mayBeIntermediate(const Destination& destination, const std::string& name) {
    std::string text;
    return IntermediateFile::read(name, destination.device, text) != IntermediateFile::kForeign;
}

}  // namespace

EncryptedFile::EncryptedFile(const Destination& destination, const std::string& pattern,
                             uint32_t fileNumber, bool takesOver)
    : GuardedWriter(destination, fileNumber),
      pattern_(pattern),
      creator_(destination, pattern, fileNumber_, [&](const std::string& name) {
          return takesOver && mayBeIntermediate(destination, name);
      }) {
    publish();
}

void EncryptedFile::prepare(const std::string& data, const std::string& /*header*/,
                            const std::string& /*descriptionsHeader*/) {
    prepareData(data, pattern_);
}

Status EncryptedFile::write() {
    const Work work(*this);
    const std::string& device = destination_.device;
    if (const Status status = creator_.execute(data_.size(), name_, size_); status != 0) {
        return status;
    }
    if (const Status status = IntermediateFile::write(name_, device, data_); status != 0) {
        // The rows will be offered again. Should the file stay, they are merely repeated.
        if (FileUtilities::deleteFile(name_, device) == 0) {
            creator_.letGo(creator_.names().size() - 1);
        }
        return FileUtilities::report(status, destination_.info);
    }

    total_ = 0;
    for (const std::string& name : creator_.names()) {
        size_ = FileUtilities::size(destination_.file, name, device);  // the new one comes last
        total_ += size_;
    }
    fileNumber_.increase();
    return 0;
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
