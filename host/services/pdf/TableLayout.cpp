/*
 * Turns a table into sections of strips that can be spread over pages. Columns are measured first
 * and packed into bands no wider than the table, each band starting with the first column again.
 * Every band may then be widened, and becomes one section, laid out row by row with the column
 * widths settled before. Rows are cut into slices when their cells are too tall, and each slice
 * gets its own shade and rules.
 */
#include "host/services/pdf/TableLayout.h"

#include <algorithm>
#include <span>

namespace host::pdf {

namespace {

// Keeps a column whose cells are all empty from shrinking to its padding.
constexpr float kNarrowestText = 12;

constexpr int kBalancingSteps = 30;
constexpr float kSlack = 0.01F;  // points

// Shares of the table's width. The first column takes no more, since every band has it; in the
// others, text of several words is wrapped beyond theirs.
constexpr float kFirstColumnShare = 0.55F;
constexpr float kProseShare = 0.35F;

constexpr Colour kRuleColour = grey(0.7F);
constexpr Colour kHeadingColour = grey(0.86F);
constexpr Colour kShadeColour = grey(0.955F);

// Also true of an empty cell.
bool isNumber(const Passage& cell) {
    return std::all_of(cell.elements().begin(), cell.elements().end(), [](const auto& element) {
        const auto* paragraph = std::get_if<Paragraph>(&element);
        return paragraph != nullptr &&
               paragraph->text.find_first_not_of(U"0123456789+-.,eE") == std::u32string::npos;
    });
}

// Takes lines from the front while they fit, and at least one.
Strip takeLines(std::span<Strip>& lines, float height) {
    Strip taken;
    // The first line is taken even if it is too tall, so a caller that loops until nothing is left
    // comes to an end.
    while (!lines.empty() && (taken.height == 0 || taken.height + lines[0].height <= height)) {
        taken.append(std::move(lines[0]));
        lines = lines.subspan(1);
    }
    return taken;
}

// Takes indices from zero and shows them from one: 3, 5 and 8 give "Columns 4 to 6 of 8", and 3, 3
// and 8 give "Column 4 of 8".
std::u32string captionOf(size_t first, size_t last, size_t count) {
    const std::string columns =
        first == last ? "Column " : "Columns " + std::to_string(first + 1) + " to ";
    return decode(columns + std::to_string(last + 1) + " of " + std::to_string(count));
}

}  // namespace

TableLayout::TableLayout(const Table& table, Typesetter& typesetter, float width,
                         float tallestStrip)
    : table_(table),
      typesetter_(typesetter),
      width_(width),
      tallestStrip_(tallestStrip),
      sidePadding_(table.look.framePadding + (table.look.ruleWidth > 0 ? 3 : 0)),
      topPadding_(table.look.framePadding + (table.look.ruleWidth > 0 ? 0.5F : 0)),
      columnCount_(table.weights.size()) {
    // A row may have more cells than there are weights; the longest row then decides.
    for (const Row& row : table.rows) {
        columnCount_ = std::max(columnCount_, row.size());
    }
}

std::vector<Section> TableLayout::sections() {
    std::vector<Band> bands = formBands();
    std::vector<Section> sections;
    for (Band& band : bands) {
        if (table_.look.fillsPageWidth) {
            widen(band);
        }
        Strip caption;
        if (bands.size() > 1) {
            // Later bands begin with the repeated first column, so their own range starts at the
            // second entry. With several bands, each has one.
            const size_t first = sections.empty() ? 0 : band[1].index;
            caption = typesetter_.line(captionOf(first, band.back().index, columnCount_), width_,
                                       kNoteType, Align::Left);
            caption.height += topPadding_;
        }
        sections.push_back(layOut(band, std::move(caption)));
    }
    return sections;
}

// Headings may wrap at their blanks; other cells stay on one line if that can be had.
TableLayout::Column TableLayout::measureColumn(size_t index, float widest) {
    // Columns beyond the weights share the last one.
    Column column{index, table_.weights[std::min(index, table_.weights.size() - 1)]};
    // In a table 500 wide, prose is 175 for all but the first column. A cell with a line of 300
    // and a longest word of 60 then asks for 175 and is wrapped.
    const float prose = index == 0 ? widest : kProseShare * width_;
    float text = kNarrowestText;
    for (size_t row = 0; row < table_.rows.size(); ++row) {
        if (index >= table_.rows[row].size()) {
            continue;
        }
        const Passage& cell = table_.rows[row][index];
        const Extent extent = typesetter_.measure(cell, typeOf(row));
        text = std::max(text, extent.longestWord);
        if (!isHeading(row)) {
            text = std::max(text, std::min(extent.longestLine, prose));
            // One cell that is no number sets the whole column to the left, and later numbers
            // don't undo it. Headings have no say.
            column.align = isNumber(cell) ? column.align : Align::Left;
        }
    }
    if (index == 0 || table_.look.headingRows == 0) {
        column.align = Align::Left;
    }
    column.width = std::min(text + 2 * sidePadding_, widest);
    return column;
}

// As few bands as the columns need, and those as even as can be: the narrowest band width that
// needs no more of them is found by halving.
std::vector<TableLayout::Band> TableLayout::formBands() {
    // A sole column may have the whole width, as it leaves no room for others to need.
    const Column first = measureColumn(0, columnCount_ > 1 ? kFirstColumnShare * width_ : width_);
    const float room = width_ - first.width;
    std::vector<Column> others;
    float widest = 0;
    for (size_t index = 1; index < columnCount_; ++index) {
        others.push_back(measureColumn(index, room));
        widest = std::max(widest, others.back().width);
    }
    const auto pack = [&](float limit) {
        std::vector<Band> bands{{first}};
        float used = 0;
        for (const Column& column : others) {
            // A band is closed only once it has a column besides the first, so none consists of
            // the repeated column alone.
            if (used + column.width > limit && bands.back().size() > 1) {
                bands.push_back({first});
                used = 0;
            }
            bands.back().push_back(column);
            used += column.width;
        }
        return bands;
    };

    // Packing to the full room gives the smallest possible number of bands, but may leave the last
    // one nearly empty.
    const size_t fewest = pack(room).size();
    float enough = room;
    float tooLittle = widest;
    // The width in enough always packs into the fewest bands. With five columns of 100 and room
    // for 400, plain packing gives four and one; 250 needs three bands, 325 needs two, and the
    // search closes in on 300, which gives three and two.
    for (int step = 0; step < kBalancingSteps && enough - tooLittle > kSlack; ++step) {
        const float tried = (enough + tooLittle) / 2;
        (pack(tried).size() > fewest ? tooLittle : enough) = tried;
    }
    return pack(enough);
}

// Shares the width out by weight; a column that needs more than its share keeps what it needs.
void TableLayout::widen(Band& band) const {
    std::vector<Column*> neediestFirst;
    double weights = 0;
    for (Column& column : band) {
        neediestFirst.push_back(&column);
        weights += column.weight;
    }
    // Columns with the most width per weight choose first, so that the rest divide only what is
    // left. With 300 to share, equal weights and needs of 200 and 50, the first keeps 200 and the
    // second gets 100; the other way round they would take 150 and 200, which is too much.
    std::sort(neediestFirst.begin(), neediestFirst.end(), [](const Column* a, const Column* b) {
        return a->width / a->weight > b->width / b->weight;
    });
    float room = width_;
    for (Column* column : neediestFirst) {
        // Repeated subtraction can leave the sum slightly below the last weight; the larger of the
        // two keeps the share from passing one.
        const double share = column->weight / std::max<double>(weights, column->weight);
        column->width = std::max(column->width, static_cast<float>(room * share));
        room -= column->width;
        weights -= column->weight;
    }
}

Section TableLayout::layOut(const Band& band, Strip caption) {
    Section section{.heading = std::move(caption), .keepsTogether = table_.look.keepsTogether};
    for (size_t row = 0; row < table_.rows.size(); ++row) {
        std::vector<Strip> slices = layOutRow(row, band);

        // A heading that would leave the pages no room is printed once, like any other row.
        const bool repeats = isHeading(row) && section.strips.empty() && slices.size() == 1 &&
                             section.heading.height < tallestStrip_ / 2;
        // Once a row has gone into the strips, later ones must follow it there, or they would be
        // printed above it.
        if (repeats) {
            section.heading.append(std::move(slices[0]));
        } else {
            std::move(slices.begin(), slices.end(), std::back_inserter(section.strips));
        }
    }
    return section;
}

std::vector<Strip> TableLayout::layOutRow(size_t row, const Band& band) {
    const Row& cells = table_.rows[row];
    std::vector<std::vector<Strip>> lines(band.size());
    // Indices rise within a band, so the first one past a short row ends the loop. The remaining
    // places have no lines but are still framed.
    for (size_t place = 0; place < band.size() && band[place].index < cells.size(); ++place) {
        const Column& column = band[place];
        lines[place] = typesetter_.lines(cells[column.index], column.width - 2 * sidePadding_,
                                         typeOf(row), column.align);
    }

    // The spans look into lines, whose strips are moved out as they are taken, so lines must
    // outlive them and isn't read again.
    std::vector<std::span<Strip>> waiting(lines.begin(), lines.end());
    std::vector<Strip> slices;
    for (bool endsRow = false; !endsRow;) {
        // A row without any text is still one line high.
        Strip content{lineHeight(typeOf(row))};
        float left = 0;
        endsRow = true;
        for (size_t place = 0; place < band.size(); ++place) {
            Strip cell = takeLines(waiting[place], tallestStrip_);
            content.height = std::max(content.height, cell.height);
            content.place(std::move(cell), left + sidePadding_, 0);
            left += band[place].width;
            endsRow = endsRow && waiting[place].empty();
        }
        // Padding goes only above the first slice and below the last, so text continues evenly
        // across a cut.
        const float above = slices.empty() ? topPadding_ : 0;
        const float below = endsRow ? topPadding_ : 0;
        slices.push_back(frame(row, band, above + content.height + below, slices.empty(), endsRow));
        // Placed after the frame, so that fills within the cells are painted over the row's shade.
        slices.back().place(std::move(content), 0, above);
    }
    return slices;
}

// The shade and the rules of a row, or of a slice of it.
Strip TableLayout::frame(size_t row, const Band& band, float height, bool beginsRow,
                         bool endsRow) const {
    const vorn::Pdf::TableDescription& look = table_.look;
    float width = 0;
    for (const Column& column : band) {
        width += column.width;
    }

    Strip strip{height};
    const Box whole{0, 0, width, height};
    const Colour background{look.background[0], look.background[1], look.background[2]};
    if (isHeading(row)) {
        strip.fills.push_back({whole, kHeadingColour});
    } else if (look.rowShades > 1 && (row - look.headingRows) % 2 == 1) {
        // Rows are counted from the first below the headings: that one stays plain, the next is
        // shaded. Slices of one row share its shade.
        strip.fills.push_back({whole, kShadeColour});
    } else if (background.red + background.green + background.blue > 0) {  // black means none
        strip.fills.push_back({whole, background});
    }

    // At their full width the rules of a dense table would outweigh its text.
    const float rule = look.ruleWidth / 2;
    if (rule > 0) {
        float left = 0;
        for (const Column& column : band) {
            strip.fills.push_back({{left, 0, rule, height}, kRuleColour});
            left += column.width;
        }
        // The closing rule lies inside the right edge, where the others start at the left edge of
        // their column.
        strip.fills.push_back({{width - rule, 0, rule, height}, kRuleColour});
        // Horizontal rules are centred on the edge, so the lower rule of one row and the upper
        // rule of the next coincide. A rule width of 1 gives 0.5, a quarter point to either side.
        // Cuts within a row get none.
        if (beginsRow) {
            strip.fills.push_back({{0, -rule / 2, width, rule}, kRuleColour});
        }
        if (endsRow) {
            strip.fills.push_back({{0, height - rule / 2, width, rule}, kRuleColour});
        }
    }
    return strip;
}

// A table with headings holds data, and is set smaller than one that only arranges text.
Type TableLayout::typeOf(size_t row) const {
    if (table_.look.headingRows == 0) {
        return kBodyType;
    }
    return isHeading(row) ? kHeadingType : kTableType;
}

}  // namespace host::pdf
