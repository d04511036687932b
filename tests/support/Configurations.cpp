/*
 * Builds a recorder configuration for tests and compares two of them through the library's own
 * description of the type. The comparison walks the described fields on plain char pointers and
 * descends into nested structures, so that padding between members and bytes behind the end of a
 * text do not count. The first difference travels outward as a failed assertion result.
 */
#include "tests/support/Configurations.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/TypeDescriptions.h"

namespace test {
namespace {

// Element i lies at offset + i * size, so with offset 8 and size 4 element 2 starts at 16. A count
// of 0 still compares one element. Each level adds its own name to a failure, from the inside out:
// "they differ at X in Y".
testing::AssertionResult sameFields(const vorn::Iec::Type& type, const char* a, const char* b) {
    for (const vorn::Iec::Field& field : type.fields) {
        for (size_t i = 0; i < std::max<size_t>(field.count, 1); ++i) {
            const size_t at = field.offset + i * field.size;
            if (field.type->isStructure()) {
                if (auto result = sameFields(*field.type, a + at, b + at); !result) {
                    return result << " in " << field.name;
                }
            } else if (field.type->code == IecTypeEnum::String
                           ? strncmp(a + at, b + at, field.size) != 0
                           : memcmp(a + at, b + at, field.size) != 0) {
                return testing::AssertionFailure() << "they differ at " << field.name;
            }
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace

VnDataRecorderConfigType unusualConfiguration() {
    VnDataRecorderConfigType config = {
        65535,
        4000000000,
        4,
        -1,
        64,
        0,
        "Batch.csv",
        "%H:%M",
        ",",
        ".",
        0,
        1,
        1,
        {},
        {vnDATA_UNIT_DEF_TYPE_MEASSYS, vnDATA_UNIT_DISPLAY_FULL, "Imperial"}};
    config.Format = {vnDATA_FILE_TYPE_PDF,
                     vnDATA_FONT_HELVETICA,
                     "de",
                     vnDATA_PAGE_FORMAT_A3,
                     vnDATA_PAGE_DIRECTION_LANDSCAPE,
                     vnDATA_PAGE_MARGIN_WIDE,
                     "",
                     "",
                     1,
                     1,
                     1,
                     {vnDATA_HEADER_USER_DEFINED, "Title", "logo.png", {}}};
    snprintf(config.Format.OwnerPassword, sizeof config.Format.OwnerPassword, "%s", kOwnerPassword);
    snprintf(config.Format.UserPassword, sizeof config.Format.UserPassword, "%s", kUserPassword);
    // The rows start zeroed, so the last byte that memset spares ends each text. Row 0 gets 'A'
    // (65) and a rule of 1, row 1 gets 'B' (66) and a rule of 0.
    char letter = 'A';
    for (VnDataConfigHeaderRowType& row : config.Format.Header.Row) {
        memset(row.Text, letter, sizeof row.Text - 1);
        row.HorizontalRule = letter++ % 2;
    }
    return config;
}

testing::AssertionResult sameValues(const VnDataRecorderConfigType& a,
                                    const VnDataRecorderConfigType& b) {
    return sameFields(vorn::Iec::kRecorderConfigType, reinterpret_cast<const char*>(&a),
                      reinterpret_cast<const char*>(&b));
}

}  // namespace test
