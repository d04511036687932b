#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "host/os/Clocks.h"
#include "host/os/CriticalSection.h"

namespace host {

// What has happened on the controller, as lines for a person to read: events.log in its directory.
// A file that is full becomes events.log.1, in place of the one before.
//
// A line is kept from the moment it is written, as a controller's logbook keeps it: the queue is a
// mapped file, system/events.queue, and outlives a killed process as the data objects do. What it
// still holds goes to events.log when the next controller starts on the directory.
class Journal {
public:
    static constexpr size_t kLineLength = 500;
    static constexpr size_t kQueueLength = 1024;
    static constexpr size_t kFileLength = 1 << 20;

    Journal(const std::filesystem::path& directory, const Clocks& clocks);
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Queues a line with the time of day. For any thread: it neither allocates nor waits for a
    // file. A long line is cut; lines that find the queue full are only counted.
    void write(std::string_view line);

    // Appends the queued lines to the file. Not for the cyclic task.
    void flush();

    const std::filesystem::path& path() const { return path_; }

private:
    struct Line {
        void set(const DTStructure& at, std::string_view line);
        std::string print() const;

        DTStructure time;
        char text[kLineLength + 1];
    };
    struct Queue;

    // Notes in the queue where the text goes before it writes it.
    void append(const std::string& text);

    const std::filesystem::path path_;
    const Clocks& clocks_;
    Queue* queue_;

    CriticalSection queueSection_;
    std::mutex fileMutex_;
};

}  // namespace host
