#pragma once

#include "storage/files/GuardedWriter.h"

namespace vorn::VnData {

// Appends rows to CSV files. A new file gets the header block and the descriptions line first.
class FileWriter final : public RotatingWriter {
public:
    FileWriter(const Destination& destination, const SeriesRules& rules, uint32_t fileNumber);

    Status write() override;
    void prepare(const std::string& data, const std::string& header,
                 const std::string& descriptionsHeader) override;

private:
    void onReset(bool ringBuffer) override;
    Status open_();
    Status openNew_();
    Status append_();

    const std::string& pattern_;
    std::string headings_;
    // The file that is known to begin with these headings: this writer wrote them, or found them.
    std::string headed_;
    bool isUnfinished_ = false;  // the current file was begun, but has no headings yet
};

}  // namespace vorn::VnData
