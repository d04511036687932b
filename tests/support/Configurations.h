#pragma once

#include <gtest/gtest.h>

#include "VnData.h"

namespace test {

inline constexpr const char* kOwnerPassword = "owner-Hx7q";
inline constexpr const char* kUserPassword = "user-Zp3w";

// No member has its initial value, and all header rows are in use.
VnDataRecorderConfigType unusualConfiguration();

// Compares member by member, and names the first that differs.
testing::AssertionResult sameValues(const VnDataRecorderConfigType& a,
                                    const VnDataRecorderConfigType& b);

}  // namespace test
