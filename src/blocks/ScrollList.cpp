/*
 * Keeps the place of a window on a list from one call to the next. After setUp(), a caller runs
 * prepareCursor() and then update() with the same inputs, and fills its lines by offset() and
 * visibleLines(). update() first fits the window to the list's length; then the back and the
 * forward inputs propose a Move, which page_() limits and stores. The ranges are reckoned again
 * when the length changes or the window moves, and showFromStart() turns them round for the
 * screen.
 */
#include "blocks/ScrollList.h"

#include <algorithm>

namespace vorn::VnData {
namespace {

constexpr float kWhole = 100;

float percent(int64_t lines, uint32_t count) {
    return static_cast<float>(static_cast<double>(lines) * kWhole / count);
}

}  // namespace

// With a scroll window that leaves no page, the border is out of reach and the window stays put.
void ScrollList::setUp(uint16_t size, uint8_t scrollWindow) {
    size_ = size;
    scrollWindow_ = scrollWindow;
    lowerBorder_ = static_cast<uint32_t>(pageLength_());
    rewind();
}

// The cursor keeps its value until page_() takes over the candidate. The pending reset makes the
// next update() answer true even if the offset was 0 already.
void ScrollList::rewind() {
    offset_ = cursorCandidate_ = 0;
    resetPending_ = true;
}

// When the lines shown now leave no room beside the scroll window, the border lies beyond every
// line, so that each step forward scrolls at once.
void ScrollList::prepareCursor(const PagingInputs& inputs, uint16_t size, uint8_t scrollWindow) {
    const int64_t border = static_cast<uint32_t>(std::min<int64_t>(size, size_) - scrollWindow - 1);
    if (inputs.stepForward) {
        cursor_ = std::max(cursor_, border);
    }
    if (inputs.stepBack) {
        cursor_ = scrollWindow < cursor_ ? scrollWindow : 0;
    }
    if (inputs.pageForward) {
        cursor_ = std::max(cursor_, border);
    }
    if (inputs.pageBack) {
        cursor_ = std::min<int64_t>(cursor_, scrollWindow);
    }
}

bool ScrollList::update(uint32_t count, const PagingInputs& inputs) {
    // A window that was cut back skips page_(), so the inputs stay set and act in the next call.
    const bool wasCutBack = count != lastCount_ && checkCount_(count);
    return wasCutBack || page_(count, inputs);
}

uint32_t ScrollList::visibleLines(uint16_t size, uint32_t room) const {
    return std::min({uint32_t{size}, static_cast<uint32_t>(size_), room});
}

void ScrollList::showFromStart(REAL& start, REAL& end) const {
    if (rangeStart_ + rangeEnd_ > 0) {
        start = kWhole - rangeEnd_;
        end = kWhole - rangeStart_;
    }
}

// Answers whether the list has shrunk so far that the window had to follow.
bool ScrollList::checkCount_(uint32_t count) {
    // Compared before the offset is cut: with 10 lines at offset 15, a list that shrinks from 25
    // to 18 takes the window back to 8.
    const bool isCutBack = offset_ > lastOffset_(count);
    offset_ = std::min(offset_, lastOffset_(count));
    updateRanges_(count);
    lastCount_ = count;
    cursor_ = std::min(cursor_, lastCursor_(count));
    return isCutBack;
}

bool ScrollList::page_(uint32_t count, const PagingInputs& inputs) {
    const Move move =
        size_ > 0 ? moveForward_(moveBack_(inputs), count, inputs) : Move{offset_, std::nullopt};
    inputs.pageBack = inputs.stepBack = inputs.pageForward = inputs.stepForward = false;

    if (move.cursor) {
        cursor_ = cursorCandidate_ = std::min(*move.cursor, lastCursor_(count));
    }
    // A move of the cursor alone is stored by now, but shows nothing new.
    if (move.offset == offset_ && !resetPending_) {
        return false;
    }
    // A page may overshoot: in a list of 25 with a size of 10, 14 + 7 = 21 is cut to 15.
    offset_ = std::clamp<int64_t>(move.offset, 0, lastOffset_(count));
    updateRanges_(count);
    resetPending_ = false;
    cursor_ = cursorCandidate_;
    return true;
}

ScrollList::Move ScrollList::moveBack_(const PagingInputs& inputs) const {
    Move move{offset_, std::nullopt};
    if (inputs.pageBack) {
        if (cursor_ > scrollWindow_) {
            move.cursor = scrollWindow_;
        } else if (offset_ > 0) {
            move = {offset_ - pageLength_(), cursor_};
        } else if (cursor_ != 0) {
            move.cursor = 0;
        }
    }
    if (inputs.stepBack) {
        if (cursor_ > scrollWindow_) {
            move.cursor = cursor_ - 1;
        } else if (move.offset > 0) {
            move = {move.offset - 1, cursor_};
        } else if (cursor_ != 0) {
            move.cursor = 0;
        }
    }
    return move;
}

ScrollList::Move ScrollList::moveForward_(Move move, uint32_t count,
                                          const PagingInputs& inputs) const {
    const auto advance = [&](int64_t lines, int64_t cursorAboveBorder) {
        if (cursor_ < lowerBorder_) {
            move.cursor = cursorAboveBorder;
        } else if (move.offset < count - size_) {
            // The offsets add up in move, so a page and a step in one call can scroll 7 + 1 lines.
            move = {move.offset + lines, cursor_};
        } else if (cursor_ < size_ - 1) {
            move.cursor = cursor_ + 1;
        }
    };
    if (inputs.pageForward) {
        advance(pageLength_(), lowerBorder_);
    }
    if (inputs.stepForward) {
        advance(1, cursor_ + 1);
    }
    return move;
}

void ScrollList::updateRanges_(uint32_t count) {
    // For 10 lines at offset 10 of 40, the rest is 30 and the ranges are 50 and 75, shown as 25 to
    // 50.
    const int64_t rest = count - offset_;
    rangeStart_ = count == 0 ? kWhole : percent(std::max<int64_t>(rest - size_, 0), count);
    rangeEnd_ = count == 0 ? 0 : percent(rest, count);
}

int64_t ScrollList::lastOffset_(uint32_t count) const {
    return std::max<int64_t>(count - size_, 0);
}

int64_t ScrollList::lastCursor_(uint32_t count) const {
    return std::max<int64_t>(std::min(count - offset_, size_) - 1, 0);
}

}  // namespace vorn::VnData
