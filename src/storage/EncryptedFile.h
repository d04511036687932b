#pragma once

#include "storage/files/GuardedWriter.h"

namespace vorn::VnData {

// Writes each save into an intermediate file of its own, and holds the files, also across a reset,
// until they have become a document.
class EncryptedFile final : public GuardedWriter {
public:
    // Those that wait from before a restart are held too.
    EncryptedFile(const Destination& destination, const std::string& pattern, uint32_t fileNumber);

    Status write() override;
    void prepare(const std::string& data, const std::string& header,
                 const std::string& descriptionsHeader) override;
    bool isFull() override { return false; }
    uint32_t totalSize() override;
    void letGo(size_t index) override;

private:
    FileCreator& creator() override { return creator_; }
    Status writePiece_(llvm::StringRef piece);
    void removeBroken_();
    void onReset(bool ringBuffer) override;

    const std::string& pattern_;
    AlwaysNew creator_;
    uint32_t total_ = 0;               // as of the last write
    std::vector<std::string> broken_;  // written in part, and still to be deleted
};

}  // namespace vorn::VnData
