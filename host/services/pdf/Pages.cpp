#include "host/services/pdf/Pages.h"

#include <algorithm>
#include <limits>

#include "host/services/pdf/TableLayout.h"

namespace host::pdf {

namespace {

constexpr float kInch = 72;
constexpr float kMillimetre = kInch / 25.4F;

struct Size {
    float width;
    float height;
};

// By VnDataPageFormatEnum.
constexpr Size kPapers[] = {
    {210 * kMillimetre, 297 * kMillimetre},  // undefined
    {8.5F * kInch, 11 * kInch},              // Letter
    {8.5F * kInch, 14 * kInch},              // Legal
    {297 * kMillimetre, 420 * kMillimetre},  // A3
    {210 * kMillimetre, 297 * kMillimetre},  // A4
    {148 * kMillimetre, 210 * kMillimetre},  // A5
    {250 * kMillimetre, 353 * kMillimetre},  // B4
    {176 * kMillimetre, 250 * kMillimetre},  // B5
};

// By VnDataPageMarginEnum: at each side, and above and below.
constexpr Size kMargins[] = {
    {kInch, kInch},                // normal
    {0.5F * kInch, 0.5F * kInch},  // narrow
    {0.75F * kInch, kInch},        // moderate
    {2 * kInch, kInch},            // wide
};

// Shares of the paper's width, and of the height within the margins. A header, a heading and a
// strip at their tallest still fit on one page.
constexpr float kWidestMargin = 0.2F;
constexpr float kTallestStrip = 0.15F;

// A header that takes more than its share is set smaller, but no smaller than can be read, and
// takes more room instead. Only one that would leave the records too little room is set smaller
// still.
constexpr float kHeaderShare = 0.55F;
constexpr float kReadableHeader = 7.0F / kBodyType.size;
constexpr float kTallestHeader = 0.75F;

constexpr float kSectionGap = 8;
constexpr float kHeaderRule = 0.5F;

template <size_t kCount>
Size choose(const Size (&sizes)[kCount], int32_t number) {
    return sizes[static_cast<uint32_t>(number) < kCount ? number : 0];
}

Box paperOf(const vorn::Pdf::PageSettings& settings) {
    Size size = choose(kPapers, settings.pageFormat);
    if (settings.pageDirection == vnDATA_PAGE_DIRECTION_LANDSCAPE) {
        std::swap(size.width, size.height);
    }
    return {0, 0, size.width, size.height};
}

Box withinMargins(const Box& paper, int32_t pageMargin) {
    const Size margin = choose(kMargins, pageMargin);
    const float side = std::min(margin.width, kWidestMargin * paper.width);
    return {side, margin.height, paper.width - 2 * side, paper.height - 2 * margin.height};
}

Strip joined(const std::vector<Section>& sections) {
    Strip whole;
    for (const Section& section : sections) {
        whole.height += whole.height > 0 ? kSectionGap / 2 : 0;
        whole.append(section.heading);
        for (const Strip& strip : section.strips) {
            whole.append(strip);
        }
    }
    return whole;
}

// Makes a strip smaller about its top left corner.
void shrink(Strip& strip, float factor) {
    const auto scale = [factor](Box& box) {
        box = {factor * box.left, factor * box.top, factor * box.width, factor * box.height};
    };
    for (Strip::Fill& fill : strip.fills) {
        scale(fill.box);
    }
    for (Strip::Picture& picture : strip.pictures) {
        scale(picture.box);
    }
    for (Strip::Words& words : strip.words) {
        words.left *= factor;
        words.baseline *= factor;
        words.type.size *= factor;
    }
    strip.height *= factor;
}

}  // namespace

Pages::Pages(Haru& haru, System& system, const vorn::Pdf::PageSettings& settings)
    : haru_(haru),
      font_(haru, settings.font),
      icons_(haru, system),
      paper_(paperOf(settings)),
      area_(withinMargins(paper_, settings.pageMargin)) {}

void Pages::print(const Flow& header, const Flow& body) {
    header_ = joined(layOut(header, std::numeric_limits<float>::infinity()));
    if (header_.height > kHeaderShare * area_.height) {
        const float factor =
            std::max(kHeaderShare * area_.height / header_.height, kReadableHeader);
        shrink(header_, std::min(factor, kTallestHeader * area_.height / header_.height));
    }
    if (!header_.words.empty() || !header_.pictures.empty()) {
        header_.append(ruleStrip(area_.width, kHeaderRule));
        header_.height += kSectionGap / 2;
    }

    beginPage();
    for (Section& section : layOut(body, kTallestStrip * area_.height)) {
        add(std::move(section));
    }
    for (size_t page = 0; page < pages_.size() && !haru_.failed(); ++page) {
        paint(std::move(pages_[page]), page + 1);
    }
}

std::vector<Section> Pages::layOut(const Flow& flow, float tallestStrip) {
    std::vector<Section> sections;
    for (const auto& part : flow) {
        if (const auto* table = std::get_if<Table>(&part)) {
            TableLayout layout(*table, typesetter_, area_.width, tallestStrip);
            for (Section& band : layout.sections()) {
                sections.push_back(std::move(band));
            }
        } else {
            const auto& passage = std::get<Passage>(part);
            sections.push_back(
                {.strips = typesetter_.lines(passage, area_.width, kBodyType, Align::Left)});
        }
    }
    return sections;
}

// A heading never stands alone at the foot of a page.
void Pages::add(Section section) {
    if (pages_.back().height > header_.height) {
        pages_.back().height += kSectionGap;
        const float firstStrip = section.strips.empty() ? 0 : section.strips[0].height;
        if (!fits(section.keepsTogether ? section.height() : section.heading.height + firstStrip)) {
            beginPage();
        }
    }
    pages_.back().append(section.heading);
    bool followsHeading = true;
    for (Strip& strip : section.strips) {
        if (!std::exchange(followsHeading, false) && !fits(strip.height)) {
            beginPage();
            pages_.back().append(section.heading);
        }
        pages_.back().append(std::move(strip));
    }
}

void Pages::beginPage() {
    pages_.push_back(header_);
}

// The page number stands in the bottom margin.
void Pages::paint(Strip content, size_t number) {
    const std::string footer =
        "Page " + std::to_string(number) + " of " + std::to_string(pages_.size());
    Strip sheet;
    sheet.place(std::move(content), area_.left, area_.top);
    sheet.place(typesetter_.line(decode(footer), area_.width, kNoteType, Align::Right), area_.left,
                area_.top + area_.height + kSectionGap);

    HPDF_Page page = HPDF_AddPage(haru_.get());
    if (page != nullptr) {
        HPDF_Page_SetWidth(page, paper_.width);
        HPDF_Page_SetHeight(page, paper_.height);
        sheet.paint(page, font_);
    }
}

}  // namespace host::pdf
