// The text of a number: the decimal that it stands for, the shortest that reads back as the same
// number. Magnitudes from 1 up to 2^31 are rounded to the decimal digits, a half towards positive
// infinity; all others are cut. A text has at most 16 significant digits, and none of them is
// binary noise.
#pragma once

#include <llvm/ADT/SmallString.h>

#include <cstdint>
#include <string>

namespace vorn::VnData::Internal {

// Has room for every number.
using NumberText = llvm::SmallString<27>;

struct FloatOperations {
    // `x` rounded as for printing, or `x` itself when it is not one that is rounded. A negative
    // count counts as 0.
    static double pround(double x, int32_t digits);
};

// Only the first character of a mark is used. With an empty mark the fraction is left out.
struct FloatTrimmer {
    // Replace `text`. A REAL reads as its own digits: 0.69, not 0.6899999976158142.
    static void double2str(double x, NumberText& text, llvm::StringRef mark, uint32_t digits);
    static void real2str(float x, NumberText& text, llvm::StringRef mark, uint32_t digits);
    // The same texts, appended to `out`, as a row is printed.
    static void appendDouble(double x, std::string& out, llvm::StringRef mark, uint32_t digits);
    static void appendReal(float x, std::string& out, llvm::StringRef mark, uint32_t digits);

    // The steps of double2str().
    static void double2str_(double x, NumberText& text, uint32_t digits);
    static void trimTrailingDigits(NumberText& text, llvm::StringRef mark, uint32_t digits);
    static void tryTrimTrailingZero_(NumberText& text, llvm::StringRef mark);
    static void tryFixDecimalPoint_(NumberText& text, llvm::StringRef mark);

    // Cuts the text `digits` characters behind the mark; for 0 the mark goes too.
    static void trimDecimalValues(NumberText& text, uint32_t digits, llvm::StringRef mark);

    // The count of digits as a text, at most 15.
    static std::string iToF_(uint32_t digits);
};

}  // namespace vorn::VnData::Internal
