// A library's name, version and properties, read from two constant tables.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace vorn {

namespace Internal {

// An entry of the table of texts. The texts follow the entries.
struct StringArrayData {
    const char* data() const {
        return length == 0 ? "" : reinterpret_cast<const char*>(this) + offset;
    }

    uint32_t offset;  // from this entry to its text
    uint32_t length;
};

// Lays a table of texts out at compile time.
template <size_t... kSizes>
struct StringArray {
    consteval explicit StringArray(const char (&... literals)[kSizes]) {
        uint32_t entry = 0;
        uint32_t used = 0;
        const auto add = [&](const char* literal, uint32_t size) {
            const uint32_t toTexts = sizeof entries - entry * sizeof(StringArrayData);
            entries[entry++] = {toTexts + used, size - 1};
            for (uint32_t i = 0; i < size; ++i) {
                texts[used++] = literal[i];
            }
        };
        (add(literals, kSizes), ...);
    }

    StringArrayData entries[sizeof...(kSizes)] = {};
    char texts[(kSizes + ...)] = {};
};

}  // namespace Internal

class VnLibraryInfo;

class VnLibraryProperty {
public:
    // With an empty name and value.
    VnLibraryProperty() = default;
    VnLibraryProperty(const VnLibraryInfo& info, const uint32_t* propertyTable, uint32_t index)
        : info_(&info), propertyTable_(propertyTable), index_(index) {}

    const char* name() const { return text_(0); }
    const char* value() const { return text_(1); }

private:
    const char* text_(uint32_t column) const;

    const VnLibraryInfo* info_ = nullptr;
    const uint32_t* propertyTable_ = nullptr;
    uint32_t index_ = 0;
};

// Tables of an unknown revision are reported once and read as empty.
class VnLibraryInfo {
public:
    static constexpr uint32_t kRevision = 200;

    VnLibraryInfo(const Internal::StringArrayData* strings, const uint32_t* indices)
        : strings_(strings), indices_(indices) {}

    // Of the technology package that the library belongs to.
    const char* tpName() const { return text_(kTpName); }
    const char* tpVersion() const { return text_(kTpVersion); }

    const char* name() const { return text_(kName); }
    const char* version() const { return text_(kVersion); }

    uint32_t propertyCount() const;
    VnLibraryProperty property(uint32_t index) const;

private:
    friend class VnLibraryProperty;

    // The first words of the table of indices.
    enum Word { kTableRevision, kTpName, kTpVersion, kName, kVersion, kPropertyCount, kProperties };

    bool isRevisionKnown_() const;
    const char* text_(Word word) const;

    const Internal::StringArrayData* strings_;
    const uint32_t* indices_;
    mutable std::atomic<bool> revisionWarned_ = false;
};

}  // namespace vorn
