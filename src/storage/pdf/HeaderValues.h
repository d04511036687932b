#pragma once

#include <memory>
#include <vector>

#include "model/values/PvNumeric.h"
#include "storage/configuration/IRecorderConfiguration.h"

namespace vorn::VnData {

// The values of the PVs that the rows of a user-defined header name, as the cyclic task read
// them. The program writes its PVs in that task, so a value read there is whole, also one of 8
// bytes on a 32-bit controller; the background prints it from here and reads no PV itself.
class HeaderValues {
public:
    struct Entry {
        std::string name;
        std::shared_ptr<const PvNumeric> pv;
        uintptr_t address = 0;
        Value value;
    };

    explicit HeaderValues(std::vector<Entry> entries) : entries_(std::move(entries)) {}

    // Null for a name that has no value to print.
    const Entry* find(llvm::StringRef name) const;

private:
    std::vector<Entry> entries_;
};

// Looks up the PVs that the header rows name, and reads them. For the cyclic task: it looks up
// only when the rows have changed, and otherwise copies a few bytes for each name.
class HeaderReader {
public:
    std::shared_ptr<const HeaderValues> read(const std::vector<HeaderRow>& rows);

private:
    void lookUp_(const std::vector<HeaderRow>& rows);

    std::vector<std::string> texts_;  // of the rows looked up last
    std::vector<HeaderValues::Entry> entries_;
};

}  // namespace vorn::VnData
