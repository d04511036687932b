#include "host/services/pdf/Font.h"

#include <algorithm>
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

}  // namespace

struct FaceName {
    const char* regular;
    const char* bold;
    const char* encoding;
    const Script* script;  // null for those that every document has
};

namespace {

// By VnDataFontTypeEnum.
constexpr FaceName kFaces[] = {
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

enum FaceNumber { kCourier, kHelvetica, kTimes, kSimSun, kSimHei, kMingLiU, kMincho, kGothic };
constexpr int kDotumChe = 10;
constexpr int kDotum = 11;
constexpr int kBatang = 12;

// A style: its Latin face, and the faces of all four scripts in the order in which they are asked
// for a character. Simplified Chinese has the most characters, so it comes first.
struct Style {
    int latin;
    int scripts[4];
};

constexpr Style kSerif{kTimes, {kSimSun, kMincho, kBatang, kMingLiU}};
constexpr Style kSans{kHelvetica, {kSimHei, kGothic, kDotum, kMingLiU}};
constexpr Style kFixed{kCourier, {kSimHei, kGothic, kDotumChe, kMingLiU}};

// By VnDataFontTypeEnum.
constexpr const Style* kStyles[] = {&kFixed, &kSans,  &kSerif, &kSerif, &kSans, &kSerif, &kSerif,
                                    &kSans,  &kSerif, &kSans,  &kSans,  &kSans, &kSerif};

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

// The font's own face comes first among those of its script.
Font::Font(Haru& haru, int32_t number) : haru_(haru) {
    const bool isKnown = number >= 0 && number < std::ssize(kFaces);
    const int own = isKnown ? number : kCourier;
    const Style& style = *kStyles[own];
    faces_.push_back({&kFaces[style.latin]});
    if (own != style.latin) {
        faces_.push_back({&kFaces[own]});
    }
    for (const int other : style.scripts) {
        if (kFaces[other].script != kFaces[own].script) {
            faces_.push_back({&kFaces[other]});
        }
    }
}

HPDF_Font Font::handle(size_t place, bool bold) const {
    const Face& found = faces_[place];
    return bold ? found.bold : found.regular;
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

std::vector<Font::Run> Font::runs(std::u32string_view text, Type type) {
    std::vector<Run> runs;
    for (const char32_t character : text) {
        const Glyph& found = glyph(character);
        if (runs.empty() || runs.back().face != found.face) {
            runs.push_back({found.face, {}, 0});
        }
        runs.back().codes += found.code;
        runs.back().width += type.size * (type.bold ? found.boldWidth : found.regularWidth);
    }
    return runs;
}

const Font::Glyph& Font::glyph(char32_t character) {
    auto known = glyphs_.find(character);
    if (known == glyphs_.end()) {
        Glyph found{0, "?", 0, 0};
        if (!find(character, found) && (character == kMicroSign || character == kGreekMu)) {
            find(character == kMicroSign ? kGreekMu : kMicroSign, found);
        }
        const Face& in = face(found.face);
        found.regularWidth = widthAtSizeOne(in.regular, found.code);
        found.boldWidth = widthAtSizeOne(in.bold, found.code);
        known = glyphs_.emplace(character, found).first;
    }
    return known->second;
}

// Control characters are blanks. Only the Latin face is asked for ASCII: in the others, the codes
// below 0x80 stand for wide forms.
bool Font::find(char32_t character, Glyph& found) {
    if (character <= kDelete) {
        const bool isControl = character < ' ' || character == kDelete;
        found = {0, {isControl ? ' ' : static_cast<char>(character)}, 0, 0};
        return true;
    }
    for (size_t place = 0; place < faces_.size(); ++place) {
        Face& candidate = face(place);
        if (candidate.codes.empty()) {
            readEncoder(candidate);
        }
        const auto code = candidate.codes.find(character);
        if (code != candidate.codes.end()) {
            const auto high = static_cast<char>(code->second >> 8);
            const auto low = static_cast<char>(code->second);
            found = {place, high != 0 ? std::string{high, low} : std::string{low}, 0, 0};
            return true;
        }
    }
    return false;
}

// A script's fonts are given to the document once, whichever of its faces needs them first.
Font::Face& Font::face(size_t place) {
    Face& wanted = faces_[place];
    if (wanted.regular == nullptr) {
        const Script* script = wanted.name->script;
        if (script != nullptr && std::ranges::find(scripts_, script) == scripts_.end()) {
            script->loadFonts(haru_.get());
            script->loadEncodings(haru_.get());
            scripts_.push_back(script);
        }
        wanted.regular = HPDF_GetFont(haru_.get(), wanted.name->regular, wanted.name->encoding);
        wanted.bold = HPDF_GetFont(haru_.get(), wanted.name->bold, wanted.name->encoding);
        wanted.encoder = HPDF_GetEncoder(haru_.get(), wanted.name->encoding);
    }
    return wanted;
}

// An encoder only tells the character of a code, so the way back is found by trying them all.
void Font::readEncoder(Face& face) {
    const bool twoBytes = HPDF_Encoder_GetType(face.encoder) == HPDF_ENCODER_TYPE_DOUBLE_BYTE;
    for (uint32_t code = kDelete + 1; code <= (twoBytes ? UINT16_MAX : UINT8_MAX); ++code) {
        const char32_t character = HPDF_Encoder_GetUnicode(face.encoder, code);
        if (character > kDelete && character != kWhiteSquare) {
            face.codes.try_emplace(character, code);
        }
    }
}

}  // namespace host::pdf
