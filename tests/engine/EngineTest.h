#pragma once

#include "engine/PvItemManager.h"
#include "tests/support/LibraryTest.h"
#include "tests/support/RecorderSettings.h"

namespace test {

// The settings that columns are printed with.
inline RecorderSettings printSettings() {
    RecorderSettings settings;
    settings.timeStamp = "%Y-%m-%d %H:%M:%S";
    settings.unitDefinitionType = vnDATA_UNIT_DEF_TYPE_REGISTR;
    settings.unitDisplayType = vnDATA_UNIT_DISPLAY_ABBREV;
    settings.measurementSystem = "metric";
    return settings;
}

// A recorder's columns over variables that the test declares in the host.
class ColumnsTest : public LibraryTest, protected vorn::VnData::IColumnOwner {
protected:
    bool mayChangeColumns() override { return true; }
    void onColumnsChanged() override {}

    // The recorder's columns, as the configuration prints them.
    vorn::VnData::PvCollection columns() {
        vorn::VnData::PvCollection columns(items.collection().columns());
        columns.reconfigure(settings.mark, settings.separator, settings.timeStamp);
        return columns;
    }

    // One sample of all columns.
    std::vector<vorn::VnData::Value> sample() {
        std::vector<vorn::VnData::Value> row;
        bool isOutsideLimits = false;
        columns().getCurrentNumericValues(row, isOutsideLimits, false);
        return row;
    }

    std::string descriptions() {
        std::string text;
        columns().createDescriptionsHeader(text);
        return text;
    }

    std::string dataLines(const std::vector<std::vector<vorn::VnData::Value>>& rows) {
        std::string text;
        columns().formatValues(rows, text);
        return text;
    }

    RecorderSettings settings = printSettings();
    vorn::VnData::MemInfoWrapper memory;
    vorn::VnData::InfoProvider info;
    vorn::VnData::PvItemManager items{settings, memory, info, *this};
};

}  // namespace test
