#pragma once

#include "platform/Status.h"

namespace vorn {

class IStatusReceiver {
public:
    virtual void setStatus(Status status) = 0;
    virtual void clearStatus() = 0;
    virtual ~IStatusReceiver() = default;
};

namespace Internal {

// One status, with one writer. It belongs to the context that has its component. A plain word, so
// that the statuses that a steady call looks at share a cache line with the rest of what it reads.
class StatusContainer {
public:
    void setStatus(Status status) { status_ = status; }
    void clearStatus() { status_ = 0; }
    Status status() const { return status_; }

private:
    Status status_ = 0;
};

}  // namespace Internal
}  // namespace vorn
