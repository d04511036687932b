/*
 * Resolves the PV names in header rows to typed addresses and copies their current values into an
 * immutable snapshot. read() compares the row texts with those of the last lookup, calls lookUp_()
 * when they differ, and fills a copy of the resolved entries. PvFormat finds the names here as it
 * does when printing, so both sides agree on what a placeholder is.
 */
#include "storage/pdf/HeaderValues.h"

#include <algorithm>

#include "model/variables/PvService.h"
#include "storage/pdf/PvFormat.h"

namespace vorn::VnData {
namespace {

// The types print by the caller's settings; these are never used.
const std::string kNoMark;
constexpr uint32_t kNoDigits = 0;
const DataRecorderLimits kNoLimits;

bool sameTexts(const std::vector<std::string>& texts, const std::vector<HeaderRow>& rows) {
    return std::ranges::equal(texts, rows, {}, {}, &HeaderRow::text);
}

}  // namespace

const HeaderValues::Entry* HeaderValues::find(llvm::StringRef name) const {
    const auto entry = std::ranges::find(entries_, name, &Entry::name);
    return entry == entries_.end() ? nullptr : &*entry;
}

std::shared_ptr<const HeaderValues> HeaderReader::read(const std::vector<HeaderRow>& rows) {
    // A name that could not be resolved is tried again only when a row's text, or the number or
    // order of the rows, has changed.
    if (!sameTexts(texts_, rows)) {
        lookUp_(rows);
    }
    std::vector<HeaderValues::Entry> entries = entries_;
    for (HeaderValues::Entry& entry : entries) {
        entry.value = entry.pv->getValue(entry.address);
    }
    return std::make_shared<const HeaderValues>(std::move(entries));
}

// A STRING, an array or a PV that is not there has no value to print.
void HeaderReader::lookUp_(const std::vector<HeaderRow>& rows) {
    texts_.clear();
    entries_.clear();
    for (const HeaderRow& row : rows) {
        texts_.push_back(row.text);
        PvFormat::forEachName(row.text, [this](llvm::StringRef name) {
            const std::string text = name.str();
            auto pv = std::make_shared<PvNumeric>();
            uintptr_t address = 0;
            // A name used twice gets one entry. create() has to succeed before the type and the
            // dimension are asked, and the address comes last.
            if (name.empty() ||
                std::ranges::count(entries_, text, &HeaderValues::Entry::name) > 0 ||
                pv->create(text.c_str(), 1, kNoMark, kNoDigits, kNoLimits) < 0 ||
                pv->typeCode() == IecTypeEnum::String || pv->dimension() > 1 ||
                PvService(text.c_str()).getAddress(address) < 0 || address == 0) {
                return;
            }
            entries_.push_back({text, std::move(pv), address, {}});
        });
    }
}

}  // namespace vorn::VnData
