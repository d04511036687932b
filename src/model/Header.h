#pragma once

#include <cstdint>

namespace vorn::VnData {

// The start of a buffer's block of memory; the entries follow. Offsets count bytes from the header.
// This is what a recorder finds after a power failure, so the layout must not change.
struct Header {
    uint32_t writeOffset;
    uint32_t readOffset;
    uint32_t firstEntryOffset;
    uint32_t endOffset;
    uint32_t entryCount;

    // The recorder's own words.
    uint32_t fileNumber;
    uint32_t bufferEntries;           // samples in this series
    uint32_t reserved;                // the fingerprint of the entries' columns; 0 when unknown
    uint32_t intermediateFileNumber;  // and kFilesOfOtherColumns
};
static_assert(sizeof(Header) == 36);

// Set in intermediateFileNumber while the intermediate files that wait are of other columns than
// those that `reserved` names, so that the two words stay true at every moment of a change of
// columns. The count of files never reaches it.
inline constexpr uint32_t kFilesOfOtherColumns = 0x80000000;

inline uint32_t intermediateFilesOf(const Header& header) {
    return header.intermediateFileNumber & ~kFilesOfOtherColumns;
}

inline void setIntermediateFiles(Header& header, uint32_t number) {
    header.intermediateFileNumber =
        (header.intermediateFileNumber & kFilesOfOtherColumns) | (number & ~kFilesOfOtherColumns);
}

}  // namespace vorn::VnData
