// What has been laid out. Measures are points, from the top left corner downwards.
#pragma once

#include <string>
#include <vector>

#include "host/services/pdf/Font.h"

namespace host::pdf {

struct Box {
    float left;
    float top;
    float width;
    float height;
};

struct Colour {
    float red;
    float green;
    float blue;
};

constexpr Colour grey(float lightness) {
    return {lightness, lightness, lightness};
}

// A slice of a page, which no page break divides. It is painted in the order of its members.
struct Strip {
    struct Fill {
        Box box;
        Colour colour;
    };
    struct Picture {
        Box box;
        HPDF_Image image;
    };
    struct Words {
        float left;
        float baseline;
        Type type;
        size_t face;  // of the Font
        std::string codes;
    };

    // Takes over the marks of another, moved right and down. The height stays.
    void place(Strip other, float left, float top);

    // Takes over another below itself.
    void append(Strip other);

    void paint(HPDF_Page page, const Font& font) const;

    float height = 0;
    std::vector<Fill> fills = {};
    std::vector<Picture> pictures = {};
    std::vector<Words> words = {};
};

// Strips that belong together, under a heading that every page of them repeats.
struct Section {
    Strip heading = {};
    std::vector<Strip> strips = {};
    bool keepsTogether = false;

    float height() const;
};

}  // namespace host::pdf
