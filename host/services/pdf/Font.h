#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/services/pdf/Haru.h"

namespace host::pdf {

// A font at a size, in points.
struct Type {
    float size;
    bool bold;
};

// One of the 13 fonts within one document, with the faces that stand in where it lacks a
// character. Whatever a Latin face can show is set in the one of the font's style, so that letters,
// digits and blanks are stored as themselves and take their own width also beside Chinese,
// Japanese or Korean text; a character that neither has is looked for in the faces of the other
// scripts. One that no face has shows as a question mark. Faces are loaded when first needed.
class Font {
public:
    // `number` is a VnDataFontTypeEnum; any other gives Courier.
    Font(Haru& haru, int32_t number);

    // Text in one face.
    struct Run {
        size_t face;
        std::string codes;
        float width;
    };

    HPDF_Font handle(size_t place, bool bold) const;

    float width(char32_t character, Type type);
    float width(std::u32string_view text, Type type);

    // The text in the faces' encodings, a run for each change of face.
    std::vector<Run> runs(std::u32string_view text, Type type);

private:
    struct Glyph {
        size_t face;
        std::string code;
        float regularWidth;  // at size 1
        float boldWidth;
    };

    struct Face {
        const struct FaceName* name;
        HPDF_Font regular = nullptr;
        HPDF_Font bold = nullptr;
        HPDF_Encoder encoder = nullptr;
        std::unordered_map<char32_t, uint16_t> codes = {};  // beyond ASCII; read when first needed
    };

    const Glyph& glyph(char32_t character);
    bool find(char32_t character, Glyph& found);
    Face& face(size_t place);
    void readEncoder(Face& face);

    Haru& haru_;
    std::vector<Face> faces_;           // the Latin one first
    std::vector<const void*> scripts_;  // those whose fonts the document has been given
    std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace host::pdf
