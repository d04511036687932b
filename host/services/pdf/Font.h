#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "host/services/pdf/Haru.h"

namespace host::pdf {

// A font at a size, in points.
struct Type {
    float size;
    bool bold;
};

// One of the 13 fonts within one document. A character that it lacks shows as a question mark.
class Font {
public:
    // `number` is a VnDataFontTypeEnum; any other gives Courier.
    Font(Haru& haru, int32_t number);

    HPDF_Font handle(bool bold) const { return bold ? bold_ : regular_; }

    float width(char32_t character, Type type);
    float width(std::u32string_view text, Type type);

    // The text in the font's encoding.
    std::string encode(std::u32string_view text);

private:
    struct Glyph {
        std::string code;
        float regularWidth;  // at size 1
        float boldWidth;
    };

    const Glyph& glyph(char32_t character);
    std::string codeOf(char32_t character);
    void readEncoder();

    HPDF_Encoder encoder_;
    HPDF_Font regular_;
    HPDF_Font bold_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<char32_t, uint16_t> codes_;  // beyond ASCII; read when first needed
};

}  // namespace host::pdf
