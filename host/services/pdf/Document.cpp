#include "host/services/pdf/Document.h"

#include <algorithm>
#include <cmath>

#include "host/os/System.h"
#include "host/services/pdf/Pages.h"

namespace host::pdf {

namespace {

// Keeps a measure that the caller gave within what a page can show.
float bounded(float measure) {
    constexpr float kLargest = 10;
    return measure > 0 ? std::min(measure, kLargest) : 0;
}

// Readers take a password as Latin-1, and only its beginning counts.
std::string effectivePassword(const char* given) {
    constexpr size_t kLongest = 32;
    const std::string bytes = given != nullptr ? given : "";
    const std::u32string characters = decode(bytes);
    const bool isLatin1 =
        std::all_of(characters.begin(), characters.end(), [](char32_t it) { return it <= 0xFF; });
    return (isLatin1 ? std::string(characters.begin(), characters.end()) : bytes)
        .substr(0, kLongest);
}

}  // namespace

void Document::writeText(const char* text, uint32_t length, uint32_t /*reserved1*/,
                         uint32_t /*reserved2*/) {
    if (admits("PdfWriteText")) {
        passage().write(decode({text, text != nullptr ? length : 0}), style_);
    }
}

void Document::horizontalRule(float thickness) {
    if (admits("PdfHorizontalRule")) {
        passage().add(Rule{bounded(thickness)});
    }
}

void Document::image(const vorn::Pdf::IconDescription& icon, bool alignRight, uint32_t /*reserved*/,
                     float scale) {
    if (admits("PdfImage") && !icon.name.empty()) {
        passage().add(Icon{icon.name.str(), alignRight, scale > 0 ? bounded(scale) : 1});
    }
}

void Document::newLine() {
    if (admits("PdfNewLine")) {
        passage().newLine();
    }
}

void Document::beginHeader() {
    if (admits("PdfBeginHeader", !inHeader_ && !inTable_)) {
        inHeader_ = true;
    }
}

void Document::endHeader() {
    if (admits("PdfEndHeader", inHeader_ && !inTable_)) {
        inHeader_ = false;
    }
}

void Document::beginTable(const vorn::Pdf::TableDescription& table, uint32_t /*reserved1*/,
                          uint32_t /*reserved2*/) {
    if (!admits("PdfBeginTable", !inTable_)) {
        return;
    }
    if (table.columnWidths == nullptr || table.columnCount == 0) {
        fail(Error::InvalidSettings, "a table needs columns");
        return;
    }
    Table begun{{table.columnWidths, table.columnWidths + table.columnCount}, table};
    for (float& weight : begun.weights) {
        weight = std::isnormal(weight) && weight > 0 ? weight : 1;
    }
    begun.look.columnWidths = nullptr;
    begun.look.ruleWidth = bounded(table.ruleWidth);
    begun.look.framePadding = bounded(table.framePadding);
    flow().emplace_back(std::move(begun));
    inTable_ = true;
    inRow_ = false;
}

void Document::nextCell() {
    if (admits("PdfNextCell", inTable_)) {
        row().emplace_back();
    }
}

void Document::nextRow() {
    if (admits("PdfNextRow", inTable_)) {
        row();
        inRow_ = false;
    }
}

void Document::endTable() {
    if (admits("PdfEndTable", inTable_)) {
        inTable_ = false;
    }
}

void Document::setTextStyle(TextStyle style) {
    if (admits("PdfSetTextStyle")) {
        style_ = style;
    }
}

void Document::setSecurity(const char* ownerPassword, const char* userPassword,
                           uint32_t permissions) {
    if (!admits("PdfSetSecurity")) {
        return;
    }
    security_ = {effectivePassword(ownerPassword), effectivePassword(userPassword), permissions};
    if (security_->ownerPassword.empty() || security_->ownerPassword == security_->userPassword) {
        fail(Error::SecurityRefused, "the owner password is empty or the same as the user's");
    }
}

void Document::write(vorn::Storage::IOutStream& stream) {
    if (failed_) {
        errors_.onError(Error::NotWritten, "the document is incomplete");
        return;
    }
    if (!admits("PdfWrite", !inHeader_)) {
        return;
    }
    Haru haru;
    if (security_) {
        haru.protect(*security_);
    }
    Pages(haru, system_, page_).print(header_, body_);
    const std::string bytes = haru.save();
    if (haru.failed()) {
        errors_.onInternalError(haru.error(), haru.errorDetail());
        return;
    }
    stream.write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.flush();
}

void Document::release() {
    if (--count_ <= 0) {
        delete this;
    }
}

// Only the first error is reported: the others would follow from it.
bool Document::admits(const char* call, bool inOrder) {
    if (failed_) {
        return false;
    }
    if (system_.faults().strikes(call)) {
        fail(Error::NotWritten, call);
    } else if (!inOrder) {
        fail(Error::WrongOrder, call);
    }
    return !failed_;
}

void Document::fail(Error error, const char* text) {
    failed_ = true;
    errors_.onError(error, text);
}

// A row begins with the first thing that is put into it.
Row& Document::row() {
    std::vector<Row>& rows = std::get<Table>(flow().back()).rows;
    if (!std::exchange(inRow_, true)) {
        rows.emplace_back(1);
    }
    return rows.back();
}

Passage& Document::passage() {
    if (inTable_) {
        return row().back();
    }
    if (flow().empty() || !std::holds_alternative<Passage>(flow().back())) {
        flow().emplace_back(std::in_place_type<Passage>);
    }
    return std::get<Passage>(flow().back());
}

}  // namespace host::pdf
