/*
 * Combines laid-out pieces and draws them on a page. Strips are built with place() and append(),
 * which shift marks by offsets from the top, and only paint() converts to PDF coordinates, which
 * rise from the bottom edge.
 */
#include "host/services/pdf/Strip.h"

namespace host::pdf {

namespace {

Box moved(const Box& box, float right, float down) {
    return {box.left + right, box.top + down, box.width, box.height};
}

}  // namespace

void Strip::place(Strip other, float left, float top) {
    for (const Fill& fill : other.fills) {
        fills.push_back({moved(fill.box, left, top), fill.colour});
    }
    for (const Picture& picture : other.pictures) {
        pictures.push_back({moved(picture.box, left, top), picture.image});
    }
    for (Words& text : other.words) {
        words.push_back(
            {text.left + left, text.baseline + top, text.type, text.face, std::move(text.codes)});
    }
}

void Strip::append(Strip other) {
    // The old height is where the other strip begins, so it is kept before the sum changes.
    const float top = height;
    height += other.height;
    place(std::move(other), 0, top);
}

void Strip::paint(HPDF_Page page, const Font& font) const {
    const float pageHeight = HPDF_Page_GetHeight(page);
    for (const auto& [box, colour] : fills) {
        HPDF_Page_SetRGBFill(page, colour.red, colour.green, colour.blue);
        // A box with top 100 and height 20 on a page 842 high has its lower edge at 842 - 100 - 20
        // = 722.
        HPDF_Page_Rectangle(page, box.left, pageHeight - box.top - box.height, box.width,
                            box.height);
        HPDF_Page_Fill(page);
    }
    for (const auto& [box, image] : pictures) {
        HPDF_Page_DrawImage(page, image, box.left, pageHeight - box.top - box.height, box.width,
                            box.height);
    }

    // Text takes the fill colour, which would otherwise still be that of the last box.
    HPDF_Page_SetGrayFill(page, 0);
    HPDF_Page_BeginText(page);
    const Words* current = nullptr;
    for (const Words& text : words) {
        // The font is set again only when size, weight or face differs from the words before.
        if (current == nullptr || text.type.size != current->type.size ||
            text.type.bold != current->type.bold || text.face != current->face) {
            current = &text;
            HPDF_Page_SetFontAndSize(page, font.handle(text.face, text.type.bold), text.type.size);
        }
        HPDF_Page_TextOut(page, text.left, pageHeight - text.baseline, text.codes.c_str());
    }
    HPDF_Page_EndText(page);
}

// Counts the heading once, as if no page break fell within the section.
float Section::height() const {
    float sum = heading.height;
    for (const Strip& strip : strips) {
        sum += strip.height;
    }
    return sum;
}

}  // namespace host::pdf
