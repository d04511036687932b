#include "host/os/Journal.h"

#include <fcntl.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "host/os/Descriptor.h"
#include "host/os/TextBuffer.h"

namespace host {

// The mapped file. Lines are numbered from the first ever queued; line n lies in slot n modulo the
// queue's length, and the slots from `flushed` up to `written` wait for the file.
struct Journal::Queue {
    static constexpr uint64_t kFormat = 0x4A6F75726E616C00ULL ^ (sizeof(Line) << 16) ^ kQueueLength;

    uint64_t format;
    uint64_t written;
    uint64_t flushed;
    uint64_t lost;  // lines that found the queue full, and are not counted in the file yet

    // While an append runs: the lines that it holds, and where in the file they begin. A controller
    // that finds one unfinished sees by the file's length whether it was made.
    uint64_t appending;
    uint64_t appendingTo;
    uint64_t appendingLost;
    uint64_t appendingAt;

    Line lines[kQueueLength];
};

namespace {

// The words that tell which lines wait are stored after what they tell of.
uint64_t load(const uint64_t& word) {
    return std::atomic_ref(const_cast<uint64_t&>(word)).load(std::memory_order_acquire);
}

void store(uint64_t& word, uint64_t value) {
    std::atomic_ref(word).store(value, std::memory_order_release);
}

template <class Queue>
Queue* mapQueue(const std::filesystem::path& path) {
    makeFolder(path.parent_path());
    const Descriptor file(path, O_RDWR | O_CREAT);
    if (!file) {
        throwCannot("open", path);
    }
    const bool isFresh = file.length().value_or(0) != sizeof(Queue);
    if (isFresh && !(file.truncate(0) && file.truncate(sizeof(Queue)))) {
        throwCannot("size", path);
    }
    void* memory = mmap(nullptr, sizeof(Queue), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE,
                        file.get(), 0);
    if (memory == MAP_FAILED) {
        throwCannot("map", path);
    }
    auto* queue = static_cast<Queue*>(memory);
    if (queue->format != Queue::kFormat) {
        std::memset(memory, 0, sizeof(Queue));
        store(queue->format, Queue::kFormat);
    }
    return queue;
}

}  // namespace

Journal::Journal(const std::filesystem::path& directory, const Clocks& clocks)
    : path_(directory / "events.log"),
      clocks_(clocks),
      queue_(mapQueue<Queue>(directory / kSystemFolder / "events.queue")) {
    if (load(queue_->appending) != 0) {
        const Descriptor file(path_, O_RDONLY);
        if (file.length().value_or(0) > queue_->appendingAt) {
            queue_->flushed = queue_->appendingTo;
            queue_->lost -= queue_->appendingLost;
        }
        store(queue_->appending, 0);
    }
    flush();
}

Journal::~Journal() {
    flush();
    munmap(queue_, sizeof(Queue));
}

void Journal::write(std::string_view line) {
    const std::scoped_lock lock(queueSection_);
    const uint64_t written = queue_->written;
    if (written - load(queue_->flushed) < kQueueLength) {
        queue_->lines[written % kQueueLength].set(clocks_.localTime(), line);
        store(queue_->written, written + 1);
    } else {
        store(queue_->lost, queue_->lost + 1);
    }
}

// Writers fill only slots beyond those that wait, so these are read without the lock.
void Journal::flush() {
    const std::scoped_lock fileLock(fileMutex_);
    std::unique_lock queueLock(queueSection_);
    const uint64_t from = queue_->flushed;
    const uint64_t to = queue_->written;
    const uint64_t lost = queue_->lost;
    queueLock.unlock();

    std::string text;
    for (uint64_t line = from; line < to; ++line) {
        text += queue_->lines[line % kQueueLength].print();
    }
    if (lost != 0) {
        Line note;
        note.set(clocks_.localTime(), "lines left out: " + std::to_string(lost));
        text += note.print();
    }
    if (text.empty()) {
        return;
    }

    queue_->appendingTo = to;
    queue_->appendingLost = lost;
    append(text);
    queueLock.lock();
    store(queue_->flushed, to);
    store(queue_->lost, queue_->lost - lost);
    store(queue_->appending, 0);
}

// There is nowhere to report that this fails.
void Journal::append(const std::string& text) {
    Descriptor file(path_, O_WRONLY | O_CREAT);
    uint64_t at = file.length().value_or(0);
    const bool begins = at + text.size() > kFileLength;
    queue_->appendingAt = begins ? 0 : at;
    store(queue_->appending, 1);
    if (begins) {
        std::rename(path_.c_str(), (path_.string() + ".1").c_str());
        file = Descriptor(path_, O_WRONLY | O_CREAT | O_TRUNC);
        at = 0;
    }
    file.write(at, text);
}

void Journal::Line::set(const DTStructure& at, std::string_view line) {
    time = at;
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
