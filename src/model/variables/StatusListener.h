#pragma once

#include <llvm/ADT/SmallString.h>

#include <cstdarg>

#include "platform/Status.h"

namespace vorn::VnRecipe {

// Hears what goes wrong in a walk through a PV.
class StatusListener {
public:
    virtual ~StatusListener() = default;
    virtual void handleStatus(Status status, const char* text) = 0;

    [[gnu::format(printf, 3, 4)]] void message(Status status, const char* format, ...);

    // Reports `status`, which then becomes `newStatus`.
    [[gnu::format(printf, 4, 5)]] void replace(Status& status, Status newStatus, const char* format,
                                               ...);

private:
    void report_(Status status, const char* format, va_list arguments);
};

// Counts what it hears, and keeps the first error and the last text.
class LoggingStatusListener final : public StatusListener {
public:
    explicit LoggingStatusListener(const char* name) : name_(name) {}

    void handleStatus(Status status, const char* text) override;

    const char* tryGetLastMessage() { return lastText_.c_str(); }
    const char* name() const { return name_; }
    Status status() const { return status_; }
    uint32_t statusCount() const { return statuses_; }
    uint32_t errorCount() const { return errors_; }
    uint32_t warningCount() const { return warnings_; }

private:
    const char* name_;
    llvm::SmallString<256> lastText_;
    Status status_ = 0;
    uint32_t statuses_ = 0;
    uint32_t errors_ = 0;
    uint32_t warnings_ = 0;
};

}  // namespace vorn::VnRecipe
