#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "host/os/Clocks.h"
#include "host/os/CriticalSection.h"

namespace host {

// What has happened on the controller, as lines for a person to read: events.log in its directory.
// A file that is full becomes events.log.1, in place of the one before.
class Journal {
public:
    static constexpr size_t kLineLength = 500;
    static constexpr size_t kQueueLength = 1024;
    static constexpr size_t kFileLength = 1 << 20;

    Journal(const std::filesystem::path& directory, const Clocks& clocks);
    ~Journal() { flush(); }

    // Queues a line with the time of day. For any thread: it neither allocates nor waits for a
    // file. A long line is cut; lines that find the queue full are only counted.
    void write(std::string_view line);

    // Appends the queued lines to the file. Not for the cyclic task.
    void flush();

    const std::filesystem::path& path() const { return path_; }

private:
    struct Line {
        Line(const DTStructure& time, std::string_view line);
        std::string print() const;

        DTStructure time;
        char text[kLineLength + 1];
    };

    void append(const std::string& text);

    const std::filesystem::path path_;
    const Clocks& clocks_;

    CriticalSection queueSection_;
    std::vector<Line> queue_;
    size_t lost_ = 0;

    std::mutex fileMutex_;
    std::vector<Line> taken_;
};

}  // namespace host
