// What a document says, before it is laid out.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/PdfService.h"

namespace host::pdf {

using vorn::Pdf::TextStyle;

// A line of text, to be wrapped where it is too long.
struct Paragraph {
    std::u32string text;
    TextStyle style;
};

struct Rule {
    float thickness;
};

struct Icon {
    std::string name;
    bool alignRight;
    float scale;
};

// Text, rules and icons, one below the other: a cell, or what stands between tables.
class Passage {
public:
    using Element = std::variant<Paragraph, Rule, Icon>;

    // CR, LF and CR LF each end a line.
    void write(std::u32string_view text, TextStyle style);

    // It takes a line of its own, which the next newLine() ends.
    void add(Element element);

    void newLine();

    const std::vector<Element>& elements() const { return elements_; }

private:
    std::vector<Element> elements_;
    bool lineOpen_ = false;
};

using Row = std::vector<Passage>;

// A row may have more or fewer cells than there are weights.
struct Table {
    std::vector<float> weights;
    vorn::Pdf::TableDescription look;  // without its columns
    std::vector<Row> rows = {};
};

using Flow = std::vector<std::variant<Passage, Table>>;

// Reads UTF-8, and any byte that is not part of it as Latin-1.
std::u32string decode(std::string_view text);

}  // namespace host::pdf
