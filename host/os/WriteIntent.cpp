#include "host/os/WriteIntent.h"

#include <fcntl.h>
#include <llvm/ADT/SmallVector.h>
#include <llvm/ADT/StringRef.h>

#include <string>

namespace host {

namespace fs = std::filesystem;

namespace {

// A note is the file's old length, its device's folder and its name, each with an end mark. One
// that lacks the last mark was cut short itself, before the write began.
constexpr char kEndMark = '\0';
constexpr size_t kFields = 3;
constexpr size_t kLongestNote = 1 << 16;

}  // namespace

WriteIntent::WriteIntent(const fs::path& directory) : directory_(directory) {
    const fs::path path = directory / kSystemFolder / "write-intent";
    note_ = Descriptor(path, O_RDWR | O_CREAT);
    if (!note_) {
        throwCannot("write", path);
    }
    rollBack();
    end();
}

bool WriteIntent::begin(const Place& file, uint64_t oldLength) {
    return note_.write(0, std::to_string(oldLength) + kEndMark +
                              file.device().lexically_relative(directory_).string() + kEndMark +
                              file.name().string() + kEndMark);
}

bool WriteIntent::end() {
    return note_.truncate(0);
}

void WriteIntent::rollBack() {
    const std::string note = note_.content(kLongestNote).value_or("");
    llvm::SmallVector<llvm::StringRef> fields;
    llvm::StringRef(note).split(fields, kEndMark);
    uint64_t oldLength = 0;
    if (fields.size() <= kFields || fields[0].getAsInteger(10, oldLength) ||
        !staysInside(fields[1].str())) {
        return;
    }
    const Place place(directory_ / fields[1].str(), fields[2].str());
    Descriptor file;
    if (place.openFile(O_WRONLY, file) == 0 && file.length() > oldLength) {
        file.truncate(oldLength);
        file.sync();
    }
}

}  // namespace host
