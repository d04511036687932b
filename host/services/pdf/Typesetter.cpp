/*
 * Turns the elements of a passage into strips, in their order: a rule or an icon gives one, a
 * paragraph one for each wrapped line. lines() drives this, asking lineLength() where to cut and
 * line() to place each piece. measure() walks the same paragraphs without wrapping, so that a
 * caller can choose a width before it calls lines().
 */
#include "host/services/pdf/Typesetter.h"

#include <algorithm>

namespace host::pdf {

namespace {

constexpr float kRuleClearance = 3;
constexpr float kIconHeight = 48;
constexpr float kTallestIcon = 2 * kIconHeight;

// Keeps rounding from wrapping a text in a column that was made to its measure.
constexpr float kSlack = 0.05F;

// Shared by lines() and measure(), so that a title is measured in the type it is set in, whatever
// type the caller passes.
Type typeOf(const Paragraph& paragraph, Type body) {
    return paragraph.style == TextStyle::Title ? kTitleType : body;
}

// Where a long name can be divided and still be read.
bool endsNamePart(char32_t character) {
    return std::u32string_view(U".:_]/").find(character) != std::u32string_view::npos;
}

}  // namespace

std::vector<Strip> Typesetter::lines(const Passage& passage, float width, Type type, Align align) {
    std::vector<Strip> strips;
    for (const Passage::Element& element : passage.elements()) {
        if (const auto* rule = std::get_if<Rule>(&element)) {
            strips.push_back(ruleStrip(width, rule->thickness));
        } else if (const auto* icon = std::get_if<Icon>(&element)) {
            strips.push_back(picture(*icon, width));
        } else {
            const auto& paragraph = std::get<Paragraph>(element);
            const Type used = typeOf(paragraph, type);
            std::u32string_view rest = paragraph.text;
            // Runs at least once, so that an empty paragraph still gives a strip and shows as a
            // blank line.
            do {
                const size_t length = lineLength(rest, width, used);
                strips.push_back(line(rest.substr(0, length), width, used, align));
                // Blanks at the cut go to neither line. If only blanks remain, the search gives
                // npos, and min() drops the whole rest.
                rest.remove_prefix(std::min(rest.find_first_not_of(' ', length), rest.size()));
            } while (!rest.empty());
        }
    }
    while (!strips.empty() && strips.back().words.empty() && strips.back().fills.empty() &&
           strips.back().pictures.empty()) {
        strips.pop_back();
    }
    return strips;
}

Strip Typesetter::line(std::u32string_view text, float width, Type type, Align align) {
    Strip strip{lineHeight(type)};
    // Negative for a right-aligned text that is wider than `width`.
    float left = align == Align::Right ? width - font_.width(text, type) : 0;
    for (Font::Run& run : font_.runs(text, type)) {
        strip.words.push_back({left, 0.95F * type.size, type, run.face, std::move(run.codes)});
        left += run.width;
    }
    return strip;
}

Extent Typesetter::measure(const Passage& passage, Type type) {
    Extent extent;
    for (const Passage::Element& element : passage.elements()) {
        const auto* paragraph = std::get_if<Paragraph>(&element);
        if (paragraph == nullptr) {
            continue;
        }
        float whole = 0;
        float word = 0;
        for (const char32_t character : paragraph->text) {
            const float width = font_.width(character, typeOf(*paragraph, type));
            whole += width;
            // A name counts whole here, though lineLength() may divide it.
            word = character == ' ' ? 0 : word + width;
            extent.longestWord = std::max(extent.longestWord, word);
        }
        extent.longestLine = std::max(extent.longestLine, whole);
    }
    return extent;
}

// A line ends at a blank if it can, else within a name, else where it is full; it is never empty.
size_t Typesetter::lineLength(std::u32string_view text, float width, Type type) {
    size_t atBlank = 0;
    size_t inName = 0;
    float used = 0;
    for (size_t length = 0; length < text.size(); ++length) {
        atBlank = text[length] == ' ' ? length : atBlank;
        used += font_.width(text[length], type);
        // The first character is taken even if it is too wide, else lines() would never finish.
        if (used > width + kSlack && length > 0) {
            // With characters 5 wide and a width of 20, "ab cd" is cut at 2 and "ab.cd" at 3,
            // after the point.
            return atBlank > 0 ? atBlank : inName > 0 ? inName : length;
        }
        // Follows the width test, since the dividing character stays on this line and must fit.
        inName = endsNamePart(text[length]) ? length + 1 : inName;
    }
    return text.size();
}

// A pixel is a point, unless that makes the icon too large.
Strip Typesetter::picture(const Icon& icon, float width) {
    HPDF_Image image = icons_.find(icon.name);
    if (image == nullptr) {
        return {};
    }
    const HPDF_Point pixels = HPDF_Image_GetSize(image);
    const float tallest = std::min(icon.scale * kIconHeight, kTallestIcon);
    // At scale 1, an icon of 100 by 200 pixels shrinks to 24 by 48, given enough width; one of 32
    // by 32 keeps its size.
    const float scale = std::min({icon.scale, tallest / pixels.y, width / pixels.x});
    const Box box{icon.alignRight ? width - scale * pixels.x : 0, 0, scale * pixels.x,
                  scale * pixels.y};
    return {.height = box.height, .pictures = {{box, image}}};
}

Strip ruleStrip(float width, float thickness) {
    return {.height = thickness + 2 * kRuleClearance,
            .fills = {{{0, kRuleClearance, width, thickness}, grey(0.2F)}}};
}

}  // namespace host::pdf
