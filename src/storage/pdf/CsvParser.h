#pragma once

#include <llvm/ADT/StringRef.h>

namespace vorn::VnData {

// Takes a text apart into the pieces that a delimiter ends: lines, or the cells of a line. What
// follows the last delimiter is a piece too, so that nothing is left out. An empty delimiter ends
// no piece.
class CsvParser {
public:
    llvm::StringRef next(llvm::StringRef text, llvm::StringRef delimiter) {
        const size_t end = delimiter.empty() ? text.size() : text.find(delimiter, position_);
        const llvm::StringRef token = text.slice(position_, end);
        hasToken_ = position_ < text.size();
        position_ += token.size() + delimiter.size();
        hasMore_ = position_ < text.size();
        return token;
    }

    bool hasToken() const { return hasToken_; }
    bool hasMore() const { return hasMore_; }

private:
    size_t position_ = 0;
    bool hasToken_ = false;
    bool hasMore_ = false;
};

}  // namespace vorn::VnData
