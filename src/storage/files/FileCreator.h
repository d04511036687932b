// A creator decides whether a write goes on in the current file or begins a new one, names and
// creates the new one, and keeps the series within its limits. It belongs to the background.
#pragma once

#include <llvm/ADT/STLFunctionalExtras.h>

#include <functional>

#include "_Shared/components/Hot.h"
#include "model/Counters.h"
#include "storage/files/Destination.h"

namespace vorn::VnData {

// Tells a writer's own kind of file from others that have a name of its pattern.
using KindTest = llvm::function_ref<bool(const std::string& name)>;

// The same, for a creator that takes over files again later.
using KeptKindTest = std::function<bool(const std::string& name)>;

class FileCreator {
public:
    // `counter` is the writer's count of the files that it has begun.
    FileCreator(const Destination& destination, const SeriesRules& rules, const Counter& counter)
        : destination_(destination), rules_(rules), counter_(counter) {}
    virtual ~FileCreator() = default;

    // Makes `name` and `size` those of the file that is to take `length` more bytes.
    virtual Status execute(uint32_t length, std::string& name, uint32_t& size) = 0;
    virtual void reset();
    virtual bool isFull(uint32_t length, uint32_t size) const;
    virtual void tryRecoverFileName(std::string& name) const;

    // Replaces the previous name with one that no file has.
    virtual Status generateName(std::string& name);
    virtual bool newFileIsNeeded(uint32_t length, uint32_t& size, const char* name);

    // Whether a series that cannot go beyond its limits is full at that count of files.
    VNDATA_HOT bool isFullAt(uint32_t count, uint32_t length, uint32_t size) const;

    // Begins a new, empty file; on failure `name` and `size` stay.
    Status createFile(std::string& name, uint32_t& size);

    // Lets older files go in favour of the one just begun.
    virtual void makeRoom() {}

    const std::vector<std::string>& names() const { return names_; }
    void letGo(size_t index) { names_.erase(names_.begin() + static_cast<ptrdiff_t>(index)); }

protected:
    // Takes over up to `max` files from before a restart, but no more than were counted.
    void init(uint32_t max, KindTest isOwnKind);

    // Takes over the newest `max` files of the pattern in the listing, and the newest of them as
    // the current file.
    void takeOver(const ListFiles& listing, KindTest isOwnKind, uint32_t max);
    void takeOver(const ListFiles::Selection& files, KindTest isOwnKind, uint32_t max);

    Status perform(uint32_t length, std::string& name, uint32_t& size);
    bool sizeLimitReached(uint32_t length, uint32_t& size, const char* name) const;
    bool countLimitReached() const { return counter_.hasReached(rules_.maxFiles); }
    void deleteOldest();

    // The next file begun is a new one, whatever those taken over hold.
    void closeTakenOver() { superseded_ = haveFile_; }

    const Destination destination_;
    const SeriesRules rules_;
    std::vector<std::string> names_;  // oldest first

private:
    bool exceedsSize_(uint32_t length, uint32_t size) const;
    void continueNumbering_(llvm::StringRef previous);

    const Counter& counter_;
    uint32_t suffix_ = 1;
    bool haveFile_ = false;    // the current file is one that was taken over
    bool superseded_ = false;  // a later file of the series exists, so that one is closed
};

// Stops beginning files at the count limit. Holds only the latest.
class FiniteFileCreator final : public FileCreator {
public:
    FiniteFileCreator(const Destination& destination, const SeriesRules& rules,
                      const Counter& counter, KindTest isOwnKind);

    Status execute(uint32_t length, std::string& name, uint32_t& size) override;
    bool newFileIsNeeded(uint32_t length, uint32_t& size, const char* name) override;
    void makeRoom() override;
};

// Holds up to the count limit, and deletes the oldest file for each one that it begins beyond.
class RingBufferFileCreator final : public FileCreator {
public:
    RingBufferFileCreator(const Destination& destination, const SeriesRules& rules,
                          const Counter& counter, KeptKindTest isOwnKind);

    Status execute(uint32_t length, std::string& name, uint32_t& size) override;
    bool isFull(uint32_t /*length*/, uint32_t /*size*/) const override { return false; }
    bool newFileIsNeeded(uint32_t length, uint32_t& size, const char* name) override;
    void makeRoom() override;

    // A new series takes over the files of the pattern that the device holds now, as a restart
    // does, so that the ring stays within its count across recordings. Lists the device.
    void takeOverSeries();

private:
    const KeptKindTest isOwnKind_;
};

// Begins a file for every write and holds them all until it is told to let go. After a restart it
// takes over every file of its kind, whatever was counted.
class AlwaysNew final : public FileCreator {
public:
    AlwaysNew(const Destination& destination, const std::string& pattern, const Counter& counter,
              KindTest isOwnKind);

    Status execute(uint32_t length, std::string& name, uint32_t& size) override;
    void reset() override;
    bool isFull(uint32_t /*length*/, uint32_t /*size*/) const override { return false; }
    bool newFileIsNeeded(uint32_t /*length*/, uint32_t& /*size*/, const char* /*name*/) override {
        return true;
    }
};

}  // namespace vorn::VnData
