#pragma once

#include <atomic>
#include <optional>

#include "_Shared/components/Hot.h"
#include "storage/IStorageWriter.h"
#include "storage/files/FileCreator.h"

namespace vorn::VnData {

// The side of a writer that the cyclic task sees. The background works on its own name, count and
// size and publishes them when it is done; a reset shows at once and reaches the background's copy
// when its next piece of work begins. So neither context waits for more than a copy.
class GuardedWriter : public IStorageWriter {
public:
    void reset(bool ringBuffer) override;
    std::string getFileName() override;
    VNDATA_HOT uint32_t getFileNumber() override;
    void setFileNumber(uint32_t number) override;
    VNDATA_HOT uint32_t getFileSize() override;
    uint32_t totalSize() override { return 0; }
    const std::vector<std::string>& names() override;
    void letGo(size_t index) override;
    bool holdsFiles() override;
    VNDATA_HOT void copyFileName(char* buffer, uint32_t size) override;
    VNDATA_HOT uint32_t changes() override { return changes_.load(std::memory_order_acquire); }

protected:
    struct Progress {
        uint32_t number = 0;
        uint32_t size = 0;
        uint32_t lastLength = 0;
        bool isRing = false;
        bool holdsFiles = false;
    };

    // Brackets a piece of the background's work.
    class Work {
    public:
        explicit Work(GuardedWriter& writer) : writer_(writer) { writer_.catchUp_(); }
        Work(const Work&) = delete;
        Work& operator=(const Work&) = delete;
        ~Work() { writer_.publish(); }

    private:
        GuardedWriter& writer_;
    };

    GuardedWriter(const Destination& destination, uint32_t fileNumber);

    virtual FileCreator& creator() = 0;

    // The background's part of a reset.
    virtual void onReset(bool ringBuffer) = 0;

    void publish();
    VNDATA_HOT Progress published() const;

    // Keeps the data of the next write, and names the file if there is none yet.
    void prepareData(const std::string& data, const std::string& pattern);

    const Destination destination_;
    Counter fileNumber_;
    std::string name_;
    uint32_t size_ = 0;
    uint32_t lastLength_ = 0;  // of the last write that succeeded: the next is taken to be as long
    llvm::StringRef data_;

private:
    using Name = llvm::SmallString<128>;

    void catchUp_();
    void count_();

    // Guarded by the recorder's critical section; each change of the first two also counts.
    Progress shown_;
    Name shownName_;
    bool resetOwed_ = false;
    std::atomic<uint32_t> changes_ = 0;
};

// A writer whose series of files is a finite one or a ring, as the last reset chose.
class RotatingWriter : public GuardedWriter {
public:
    VNDATA_HOT bool isFull() override;

protected:
    RotatingWriter(const Destination& destination, const SeriesRules& rules, uint32_t fileNumber,
                   const KeptKindTest& isOwnKind);

    FileCreator& creator() final { return *creator_; }
    void onReset(bool ringBuffer) override;

private:
    FiniteFileCreator finite_;
    RingBufferFileCreator ring_;
    FileCreator* creator_ = &finite_;
};

}  // namespace vorn::VnData
