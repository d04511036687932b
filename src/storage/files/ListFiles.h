#pragma once

#include <string>
#include <vector>

#include "storage/files/DirReadX.h"

namespace vorn::VnData {

struct FileObject {
    std::string name;
    DATE_AND_TIME date = 0;
    bool isEmpty = false;
};

// What was on the file device when the recorder was set up. Every list is oldest first.
class ListFiles {
public:
    using Selection = std::vector<const FileObject*>;

    explicit ListFiles(DirReadX& reader) : reader_(reader) {}

    // Reads the directory, as far as it can be read.
    void read();

    // The newest `max` entries that match the pattern.
    Selection read(const std::string& pattern, uint32_t max) const;

    // All entries that the pattern can have led to.
    Selection madeFrom(const std::string& pattern) const;

    // Deletes the empty files among those, as a power cut leaves them.
    void sweepEmpty(const std::string& pattern, const std::string& device);

private:
    DirReadX& reader_;
    std::vector<FileObject> all_;
};

}  // namespace vorn::VnData
