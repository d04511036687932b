#pragma once

#include "host/services/pdf/Typesetter.h"

namespace host::pdf {

// Lays a table out. Columns that do not fit side by side go into bands, one after the other, and
// every band repeats the first column, by which the reader finds the row again.
class TableLayout {
public:
    // A row that is higher than `tallestStrip` is sliced, so that it can cross pages.
    TableLayout(const Table& table, Typesetter& typesetter, float width, float tallestStrip);

    // One for each band.
    std::vector<Section> sections();

private:
    struct Column {
        size_t index;
        float weight;
        float width = 0;  // the least that shows its cells well, until the band is widened
        Align align = Align::Right;
    };
    using Band = std::vector<Column>;

    Column measureColumn(size_t index, float widest);
    std::vector<Band> formBands();
    void widen(Band& band) const;
    Section layOut(const Band& band, Strip caption);
    std::vector<Strip> layOutRow(size_t row, const Band& band);
    Strip frame(size_t row, const Band& band, float height, bool beginsRow, bool endsRow) const;

    bool isHeading(size_t row) const { return row < table_.look.headingRows; }
    Type typeOf(size_t row) const;

    const Table& table_;
    Typesetter& typesetter_;
    const float width_;
    const float tallestStrip_;
    const float sidePadding_;
    const float topPadding_;
    size_t columnCount_;
};

}  // namespace host::pdf
