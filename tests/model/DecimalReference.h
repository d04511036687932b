// How a number's cell should read, worked out in decimal strings from the exact value of the double
// that the C library prints with enough digits. It shares nothing with the formatter that it
// checks.
#pragma once

#include <string>

namespace test {

// The text of `x` with `digits` decimals and `mark`. A REAL that is not scaled is read at its own
// precision, so `isReal` asks for the shortest digits that read back as the same float.
std::string referenceText(double x, const std::string& mark, unsigned digits, bool isReal = false);

}  // namespace test
