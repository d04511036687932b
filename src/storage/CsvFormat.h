// The frame of a CSV file: a header block that names the separator, a line of column descriptions,
// and the data lines. Every cell ends with the separator.
#pragma once

#include <llvm/ADT/StringRef.h>

namespace vorn::VnData::Csv {

inline constexpr llvm::StringLiteral kSeparatorKey = "sep=";
inline constexpr llvm::StringLiteral kLineEnd = "\r\n";

}  // namespace vorn::VnData::Csv
