#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "platform/Clocks.h"

namespace host {

// Builds a terminated text in the caller's memory, and cuts off what does not fit.
class TextBuffer {
public:
    TextBuffer(char* text, size_t size) : text_(text), size_(size) { add(""); }
    template <size_t kSize>
    explicit TextBuffer(char (&text)[kSize]) : TextBuffer(text, kSize) {}

    TextBuffer& add(std::string_view piece) {
        if (size_ != 0) {
            length_ += piece.copy(text_ + length_, size_ - 1 - length_);
            text_[length_] = '\0';
        }
        return *this;
    }

    // The shortest digits that read back as the same number.
    template <class Number>
    TextBuffer& number(Number value) {
        char digits[32];
        return add({digits, std::to_chars(digits, std::end(digits), value).ptr});
    }

    // Filled up with zeros to `width` digits.
    TextBuffer& padded(uint32_t value, size_t width, int base = 10) {
        char digits[32];
        char* end = std::to_chars(digits, std::end(digits), value, base).ptr;
        std::transform(digits, end, digits, [](char c) { return c >= 'a' ? c - 'a' + 'A' : c; });
        for (size_t length = end - digits; length < width; ++length) {
            add("0");
        }
        return add({digits, end});
    }

    TextBuffer& date(const DTStructure& time) {
        return padded(time.year, 4).add("-").padded(time.month, 2).add("-").padded(time.day, 2);
    }

    TextBuffer& clock(uint32_t hour, uint32_t minute, uint32_t second) {
        return padded(hour, 2).add(":").padded(minute, 2).add(":").padded(second, 2);
    }

    std::string_view view() const { return {text_, length_}; }

private:
    char* text_;
    size_t size_;
    size_t length_ = 0;
};

}  // namespace host
