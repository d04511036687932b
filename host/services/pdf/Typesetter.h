#pragma once

#include "host/services/pdf/Content.h"
#include "host/services/pdf/Icons.h"
#include "host/services/pdf/Strip.h"

namespace host::pdf {

inline constexpr Type kTitleType{14, true};
inline constexpr Type kBodyType{9, false};
inline constexpr Type kTableType{8, false};
inline constexpr Type kHeadingType{8, true};
inline constexpr Type kNoteType{7, false};

constexpr float lineHeight(Type type) {
    return 1.3F * type.size;
}

enum class Align { Left, Right };

// How wide a text is: unwrapped, and wrapped at every blank.
struct Extent {
    float longestLine = 0;
    float longestWord = 0;
};

// Breaks passages into lines.
class Typesetter {
public:
    Typesetter(Font& font, Icons& icons) : font_(font), icons_(icons) {}

    // `type` is that of all text but titles. Empty lines at the end are left out.
    std::vector<Strip> lines(const Passage& passage, float width, Type type, Align align);

    // One line, however long.
    Strip line(std::u32string_view text, float width, Type type, Align align);

    Extent measure(const Passage& passage, Type type);

private:
    size_t lineLength(std::u32string_view text, float width, Type type);
    Strip picture(const Icon& icon, float width);

    Font& font_;
    Icons& icons_;
};

// A line across the width, with some room above and below.
Strip ruleStrip(float width, float thickness);

}  // namespace host::pdf
