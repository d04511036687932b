#pragma once

#include <atomic>
#include <optional>

#include "host/services/pdf/Content.h"
#include "host/services/pdf/Haru.h"

namespace host {
class System;
}

namespace host::pdf {

using Error = vorn::Pdf::ErrorID::PfdServiceErrors;

// Collects what it is given, and lays it out when it is written. After an error it writes nothing,
// so that neither a document with holes nor an unprotected one comes into being.
class Document final : public vorn::Pdf::DocStream {
public:
    Document(System& system, const vorn::Pdf::PageSettings& page, vorn::Pdf::IErrorHandler& errors)
        : system_(system), page_(page), errors_(errors) {}

    void writeText(const char* text, uint32_t length, uint32_t reserved1,
                   uint32_t reserved2) override;
    void horizontalRule(float thickness) override;
    void image(const vorn::Pdf::IconDescription& icon, bool alignRight, uint32_t reserved,
               float scale) override;
    void newLine() override;
    void beginHeader() override;
    void endHeader() override;
    void beginTable(const vorn::Pdf::TableDescription& table, uint32_t reserved1,
                    uint32_t reserved2) override;
    void nextCell() override;
    void nextRow() override;
    void endTable() override;
    void setTextStyle(TextStyle style) override;
    void setSecurity(const char* ownerPassword, const char* userPassword,
                     uint32_t permissions) override;
    void write(vorn::Storage::IOutStream& stream) override;
    void release() override;
    void acquire() override { ++count_; }

private:
    ~Document() = default;

    // Whether the call of that name goes ahead; if not, that has been reported.
    bool admits(const char* call, bool inOrder = true);
    void fail(Error error, const char* text);

    Flow& flow() { return inHeader_ ? header_ : body_; }
    Row& row();
    Passage& passage();

    System& system_;
    const vorn::Pdf::PageSettings page_;
    vorn::Pdf::IErrorHandler& errors_;

    Flow header_;
    Flow body_;
    std::optional<Security> security_;
    TextStyle style_ = TextStyle::Body;
    bool inHeader_ = false;
    bool inTable_ = false;
    bool inRow_ = false;
    bool failed_ = false;
    std::atomic<int32_t> count_ = 0;
};

}  // namespace host::pdf
