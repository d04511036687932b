/*
 * Formats a report and hands it to handleStatus(), and keeps the tally of the listener that
 * counts.
 */
#include "model/variables/StatusListener.h"

#include "_Shared/strings/Strings.h"

namespace vorn::VnRecipe {

void StatusListener::message(Status status, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    report_(status, format, arguments);
    va_end(arguments);
}

void StatusListener::replace(Status& status, Status newStatus, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    report_(status, format, arguments);
    va_end(arguments);
    // Changed only after the report, so that the listener hears the old status.
    status = newStatus;
}

void StatusListener::report_(Status status, const char* format, va_list arguments) {
    llvm::SmallString<256> text;
    stringAppendV(text, format, arguments);
    handleStatus(status, text.c_str());
}

void LoggingStatusListener::handleStatus(Status status, const char* text) {
    // Until the first error, each new status replaces the last. After errors A and B, status() is
    // still A, but the text is B's and errorCount() is 2.
    if (!isError(status_)) {
        status_ = status;
    }
    lastText_ = text;
    ++statuses_;
    errors_ += isError(status) ? 1 : 0;
    warnings_ += isWarning(status) ? 1 : 0;
}

}  // namespace vorn::VnRecipe
