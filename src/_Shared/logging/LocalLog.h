#pragma once

#include <atomic>

#include "platform/DiagnosticService.h"

namespace vorn {

// Writes events straight into a logbook of the operating system; see Log::redirect(). Its events
// come from a pool that all local logs share, and each belongs to one context at a time.
class LocalLog {
public:
    using LogEvent = IDiagnosticService::LogEvent;

    // The name must outlive the log.
    LocalLog(const char* logbookName, uint32_t poolSize);
    LocalLog(const LocalLog&) = delete;
    LocalLog& operator=(const LocalLog&) = delete;
    ~LocalLog();

    Tevik::Pointer<LogEvent> create(Status eventId, const Tevik::Pointer<IRegistry>& registry,
                                    const char* source);

    // Stands for a record that is in a logbook already, to be the parent of other events.
    Tevik::Pointer<LogEvent> createReference(uint32_t recordId);

    // Writes an event of a local log, once. While the logbook is unknown, the system's is used.
    void send(const Tevik::Pointer<LogEvent>& event);

private:
    uint32_t logbook_();

    const char* logbookName_;
    std::atomic<uint32_t> handle_ = 0;
};

}  // namespace vorn
