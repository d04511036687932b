/*
 * Packs typed event arguments into a buffer of the caller's and prints such a buffer as text.
 * Creation writes a head, and the add calls then append a tag and its value bytes at the offset
 * that the head's size gives. Printing skips the head and walks the rest tag by tag, so the order
 * of fields written for a tag must match the order in which printValue takes them. Nothing is
 * allocated for the blob, and the buffer stays the caller's.
 */
#include "host/os/EventBlob.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <new>

#include "platform/Logbooks.h"

// The head of a blob, at the start of a buffer of any alignment. Each argument behind it is a tag
// and the bytes of its value.
struct __attribute__((packed)) EventBlob {
    // Both numbers count the head, so a new blob has size 4.
    uint16_t capacity;
    uint16_t size;
};

namespace {

enum class Tag : char {
    Int32 = 'i',
    Uint32 = 'u',
    Double = 'd',
    String = 's',    // terminated
    Quantity = 'q',  // a double, an int32_t unit and a terminated text
};

// The view points into the value itself and must not outlive it. The callers below use it only
// within one call to add.
template <class Value>
std::string_view bytesOf(const Value& value) {
    return {reinterpret_cast<const char*>(&value), sizeof value};
}

// Null becomes an empty text. The terminating zero is counted in, since printString finds the end
// of a text by it.
std::string_view terminated(const char* text) {
    const char* start = text != nullptr ? text : "";
    return {start, std::strlen(start) + 1};
}

// The whole argument is measured before a byte is written, so one that does not fit leaves the
// blob as it was. An int32_t in a new blob needs 4 + 1 + 4 = 9 bytes; a quantity with the text
// "bar" needs 4 + 1 + 8 + 4 + 4 = 21.
int32_t add(EventBlob* blob, Tag tag, std::initializer_list<std::string_view> fields) {
    if (blob == nullptr) {
        return vorn::Code::kNullPointer;
    }
    size_t size = blob->size + sizeof tag;
    for (const std::string_view field : fields) {
        size += field.size();
    }
    if (size > blob->capacity) {
        return vorn::Code::kInvalidValue;
    }
    char* end = reinterpret_cast<char*>(blob) + blob->size;
    *end++ = static_cast<char>(tag);
    for (const std::string_view field : fields) {
        end += field.copy(end, field.size());
    }
    // This cannot be cut off by the 16 bits, since the size was found to be no larger than the
    // capacity.
    blob->size = size;
    return 0;
}

// Each of these takes its bytes off the front of `rest`, and fails if they are not all there.
template <class Value>
bool take(std::string_view& rest, Value& value) {
    if (rest.size() < sizeof value) {
        return false;
    }
    // Values follow one-byte tags and so lie at any alignment, which rules out reading them
    // through a cast pointer.
    std::memcpy(&value, rest.data(), sizeof value);
    rest.remove_prefix(sizeof value);
    return true;
}

template <class Number>
bool printNumber(std::string_view& rest, host::TextBuffer& out) {
    Number value{};
    if (!take(rest, value)) {
        return false;
    }
    out.number(value);
    return true;
}

bool printString(std::string_view& rest, host::TextBuffer& out) {
    // Without a terminator inside the data the text is refused, so the search never leaves the
    // buffer.
    const size_t length = rest.find('\0');
    if (length == std::string_view::npos) {
        return false;
    }
    out.add(rest.substr(0, length));
    rest.remove_prefix(length + 1);
    return true;
}

bool printValue(Tag tag, std::string_view& rest, host::TextBuffer& out) {
    switch (tag) {
        case Tag::Int32:
            return printNumber<int32_t>(rest, out);
        case Tag::Uint32:
            return printNumber<uint32_t>(rest, out);
        case Tag::Double:
            return printNumber<double>(rest, out);
        case Tag::String:
            return printString(rest, out);
        // The unit is taken only to get past it to the text; it is not printed. 2.5 with the text
        // "bar" gives the number, a space and "bar".
        case Tag::Quantity: {
            int32_t unit = 0;
            return printNumber<double>(rest, out) && take(rest, unit) &&
                   printString(rest, out.add(" "));
        }
    }
    // A tag that is not listed has an unknown length, so nothing behind it could be found and
    // printing has to stop.
    return false;
}

}  // namespace

void host::printArguments(const void* data, uint32_t size, uint32_t format, TextBuffer& out) {
    if (data == nullptr || format != vorn::Os::kEventBlobFormat || size < sizeof(EventBlob)) {
        return;
    }
    std::string_view rest(static_cast<const char*>(data), size);
    rest.remove_prefix(sizeof(EventBlob));
    Tag tag{};
    // The separator is empty for the first argument only. The loop ends when no byte is left for a
    // tag.
    for (const char* separator = ""; take(rest, tag); separator = ", ") {
        if (!printValue(tag, rest, out.add(separator))) {
            return;
        }
    }
}

EventBlob* evblobCreateToBuffer(void* buffer, uint32_t size, uint32_t format) {
    if (buffer == nullptr || format != vorn::Os::kEventBlobFormat || size < sizeof(EventBlob)) {
        return nullptr;
    }
    // The head holds 16 bits, so a buffer of 70000 bytes is used up to 65535.
    const auto capacity = static_cast<uint16_t>(std::min<uint32_t>(size, UINT16_MAX));
    return new (buffer) EventBlob{capacity, sizeof(EventBlob)};
}

int32_t evblobAddInt32(EventBlob* blob, int32_t value) {
    return add(blob, Tag::Int32, {bytesOf(value)});
}

int32_t evblobAddUint32(EventBlob* blob, uint32_t value) {
    return add(blob, Tag::Uint32, {bytesOf(value)});
}

int32_t evblobAddDouble(EventBlob* blob, double value) {
    return add(blob, Tag::Double, {bytesOf(value)});
}

int32_t evblobAddString(EventBlob* blob, const char* value) {
    return add(blob, Tag::String, {terminated(value)});
}

int32_t evblobAddQuantity(EventBlob* blob, double value, int32_t unit, const char* text) {
    return add(blob, Tag::Quantity, {bytesOf(value), bytesOf(unit), terminated(text)});
}

uint32_t evblobGetSize(const EventBlob* blob) {
    return blob != nullptr ? blob->size : 0;
}
