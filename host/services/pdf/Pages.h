#pragma once

#include "host/services/pdf/Typesetter.h"

namespace host::pdf {

// Puts a document's content onto numbered pages. Settings that are undefined or out of range give
// A4, upright, with normal margins.
class Pages {
public:
    Pages(Haru& haru, System& system, const vorn::Pdf::PageSettings& settings);

    void print(const Flow& header, const Flow& body);

private:
    // A row taller than `tallestStrip` is divided. The header, which every page repeats whole, is
    // never divided, so that its cells stand side by side as they are.
    std::vector<Section> layOut(const Flow& flow, float tallestStrip);
    void add(Section section);
    void beginPage();
    bool fits(float height) const { return pages_.back().height + height <= area_.height; }
    void paint(Strip content, size_t number);

    Haru& haru_;
    Font font_;
    Icons icons_;
    Typesetter typesetter_{font_, icons_};
    const Box paper_;
    const Box area_;  // within the margins
    Strip header_;
    std::vector<Strip> pages_;
};

}  // namespace host::pdf
