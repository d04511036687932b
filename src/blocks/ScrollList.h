#pragma once

#include <cstdint>
#include <optional>

#include "VnData.h"

namespace vorn::VnData {

// The four inputs that move a list. Those that were acted on are cleared.
struct PagingInputs {
    BOOL& pageBack;
    BOOL& stepBack;
    BOOL& pageForward;
    BOOL& stepForward;
};

// A window of `size` lines onto a list. The inputs move a cursor that nobody sees, and the window
// follows when the cursor is within `scrollWindow` lines of its edge.
class ScrollList {
public:
    void setUp(uint16_t size, uint8_t scrollWindow);

    // Begins at the top with the next update().
    void rewind();

    // Takes the cursor to where scrolling begins, so that the first input moves the window. `size`
    // and `scrollWindow` are the block's present inputs.
    void prepareCursor(const PagingInputs& inputs, uint16_t size, uint8_t scrollWindow);

    // Follows the list's length and the inputs. Answers whether the window has moved. A list of
    // size 0 shows nothing, and the inputs do not move it.
    bool update(uint32_t count, const PagingInputs& inputs);

    uint32_t offset() const { return static_cast<uint32_t>(offset_); }

    // How many lines to fill, of the `room` that the screen has.
    uint32_t visibleLines(uint16_t size, uint32_t room) const;

    // The window's place in percent of the list, from its first line: on the last page it ends at
    // 100. Nothing is written before the first update().
    void showFromStart(REAL& start, REAL& end) const;

private:
    struct Move {
        int64_t offset;
        std::optional<int64_t> cursor;
    };

    bool checkCount_(uint32_t count);
    bool page_(uint32_t count, const PagingInputs& inputs);
    Move moveBack_(const PagingInputs& inputs) const;
    Move moveForward_(Move move, uint32_t count, const PagingInputs& inputs) const;
    void updateRanges_(uint32_t count);
    int64_t lastOffset_(uint32_t count) const;
    int64_t lastCursor_(uint32_t count) const;
    int64_t pageLength_() const { return size_ - scrollWindow_ - 1; }

    int64_t size_ = 0;
    int64_t scrollWindow_ = 0;
    int64_t lowerBorder_ = 0;  // the line from which moving forward scrolls
    int64_t offset_ = 0;
    int64_t cursor_ = 0;
    int64_t cursorCandidate_ = 0;
    uint32_t lastCount_ = 0;
    bool resetPending_ = true;
    float rangeStart_ = 0;  // percent of the list behind the window
    float rangeEnd_ = 0;    // percent of the list in and behind it
};

}  // namespace vorn::VnData
