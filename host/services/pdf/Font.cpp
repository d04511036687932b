#include "host/services/pdf/Font.h"

#include <iterator>

namespace host::pdf {

namespace {

using Loader = HPDF_STATUS (*)(HPDF_Doc);

struct Script {
    Loader loadFonts;
    Loader loadEncodings;
};

constexpr Script kSimplifiedChinese{HPDF_UseCNSFonts, HPDF_UseCNSEncodings};
constexpr Script kTraditionalChinese{HPDF_UseCNTFonts, HPDF_UseCNTEncodings};
constexpr Script kJapanese{HPDF_UseJPFonts, HPDF_UseJPEncodings};
constexpr Script kKorean{HPDF_UseKRFonts, HPDF_UseKREncodings};

struct Face {
    const char* regular;
    const char* bold;
    const char* encoding;
    const Script* script;  // null for those that every document has
};

// By VnDataFontTypeEnum.
constexpr Face kFaces[] = {
    {"Courier", "Courier-Bold", "WinAnsiEncoding", nullptr},
    {"Helvetica", "Helvetica-Bold", "WinAnsiEncoding", nullptr},
    {"Times-Roman", "Times-Bold", "WinAnsiEncoding", nullptr},
    {"SimSun", "SimSun,Bold", "GBK-EUC-H", &kSimplifiedChinese},
    {"SimHei", "SimHei,Bold", "GBK-EUC-H", &kSimplifiedChinese},
    {"MingLiU", "MingLiU,Bold", "ETen-B5-H", &kTraditionalChinese},
    {"MS-Mincho", "MS-Mincho,Bold", "90ms-RKSJ-H", &kJapanese},
    {"MS-Gothic", "MS-Gothic,Bold", "90ms-RKSJ-H", &kJapanese},
    {"MS-PMincho", "MS-PMincho,Bold", "90msp-RKSJ-H", &kJapanese},
    {"MS-PGothic", "MS-PGothic,Bold", "90msp-RKSJ-H", &kJapanese},
    {"DotumChe", "DotumChe,Bold", "KSCms-UHC-HW-H", &kKorean},
    {"Dotum", "Dotum,Bold", "KSCms-UHC-H", &kKorean},
    {"Batang", "Batang,Bold", "KSCms-UHC-H", &kKorean},
};

constexpr char32_t kDelete = 0x7F;
constexpr char32_t kMicroSign = 0xB5;
constexpr char32_t kGreekMu = 0x3BC;

// What libharu's two-byte encoders answer for a code that they do not have.
constexpr char32_t kWhiteSquare = 0x25A1;

float widthAtSizeOne(HPDF_Font font, const std::string& code) {
    constexpr float kUnitsPerSize = 1000;
    const auto* bytes = reinterpret_cast<const HPDF_BYTE*>(code.c_str());
    return HPDF_Font_TextWidth(font, bytes, code.size()).width / kUnitsPerSize;
}

}  // namespace

Font::Font(Haru& haru, int32_t number) {
    const Face& face = kFaces[number >= 0 && number < std::ssize(kFaces) ? number : 0];
    if (face.script != nullptr) {
        face.script->loadFonts(haru.get());
        face.script->loadEncodings(haru.get());
    }
    regular_ = HPDF_GetFont(haru.get(), face.regular, face.encoding);
    bold_ = HPDF_GetFont(haru.get(), face.bold, face.encoding);
    encoder_ = HPDF_GetEncoder(haru.get(), face.encoding);
}

float Font::width(char32_t character, Type type) {
    const Glyph& found = glyph(character);
    return type.size * (type.bold ? found.boldWidth : found.regularWidth);
}

float Font::width(std::u32string_view text, Type type) {
    float sum = 0;
    for (const char32_t character : text) {
        sum += width(character, type);
    }
    return sum;
}

std::string Font::encode(std::u32string_view text) {
    std::string codes;
    for (const char32_t character : text) {
        codes += glyph(character).code;
    }
    return codes;
}

const Font::Glyph& Font::glyph(char32_t character) {
    auto found = glyphs_.find(character);
    if (found == glyphs_.end()) {
        const std::string code = codeOf(character);
        const Glyph made{code, widthAtSizeOne(regular_, code), widthAtSizeOne(bold_, code)};
        found = glyphs_.emplace(character, made).first;
    }
    return found->second;
}

std::string Font::codeOf(char32_t character) {
    if (character <= kDelete) {
        return {character < ' ' || character == kDelete ? ' ' : static_cast<char>(character)};
    }
    if (codes_.empty()) {
        readEncoder();
    }
    auto found = codes_.find(character);
    if (found == codes_.end() && (character == kMicroSign || character == kGreekMu)) {
        found = codes_.find(character == kMicroSign ? kGreekMu : kMicroSign);
    }
    if (found == codes_.end()) {
        return "?";
    }
    const auto high = static_cast<char>(found->second >> 8);
    const auto low = static_cast<char>(found->second);
    return high != 0 ? std::string{high, low} : std::string{low};
}

// An encoder only tells the character of a code, so the way back is found by trying them all.
void Font::readEncoder() {
    const bool twoBytes = HPDF_Encoder_GetType(encoder_) == HPDF_ENCODER_TYPE_DOUBLE_BYTE;
    for (uint32_t code = kDelete + 1; code <= (twoBytes ? UINT16_MAX : UINT8_MAX); ++code) {
        const char32_t character = HPDF_Encoder_GetUnicode(encoder_, code);
        if (character > kDelete && character != kWhiteSquare) {
            codes_.try_emplace(character, code);
        }
    }
}

}  // namespace host::pdf
