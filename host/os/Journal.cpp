#include "host/os/Journal.h"

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "host/os/Descriptor.h"
#include "host/os/TextBuffer.h"

namespace host {

Journal::Journal(const std::filesystem::path& directory, const Clocks& clocks)
    : path_(directory / "events.log"), clocks_(clocks) {
    queue_.reserve(kQueueLength);
    taken_.reserve(kQueueLength);
}

void Journal::write(std::string_view line) {
    const std::scoped_lock lock(queueSection_);
    if (queue_.size() < kQueueLength) {
        queue_.emplace_back(clocks_.localTime(), line);
    } else {
        ++lost_;
    }
}

void Journal::flush() {
    const std::scoped_lock fileLock(fileMutex_);
    std::unique_lock queueLock(queueSection_);
    queue_.swap(taken_);
    const size_t lost = std::exchange(lost_, 0);
    queueLock.unlock();

    std::string text;
    for (const Line& line : taken_) {
        text += line.print();
    }
    taken_.clear();
    if (lost != 0) {
        text += Line(clocks_.localTime(), "lines left out: " + std::to_string(lost)).print();
    }
    if (!text.empty()) {
        append(text);
    }
}

// There is nowhere to report that this fails.
void Journal::append(const std::string& text) {
    Descriptor file(path_, O_WRONLY | O_CREAT);
    if (file.length().value_or(0) + text.size() > kFileLength) {
        std::rename(path_.c_str(), (path_.string() + ".1").c_str());
        file = Descriptor(path_, O_WRONLY | O_CREAT | O_TRUNC);
    }
    file.write(file.length().value_or(0), text);
}

Journal::Line::Line(const DTStructure& time, std::string_view line) : time(time) {
    TextBuffer{text}.add(line);
}

std::string Journal::Line::print() const {
    char stamp[32];
    TextBuffer out(stamp);
    out.date(time).add(" ").clock(time.hour, time.minute, time.second);
    out.add(".").padded(time.millisecond, 3).add(" ");
    std::string line = std::string(stamp) + text;
    const auto isControl = [](unsigned char c) { return c < ' '; };
    std::ranges::replace_if(line, isControl, ' ');
    return line + '\n';
}

}  // namespace host
