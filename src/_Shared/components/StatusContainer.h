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

// One status. It belongs to the context that has its component.
class StatusContainer final : public IStatusReceiver {
public:
    void setStatus(Status status) override { status_ = status; }
    void clearStatus() override { status_ = 0; }
    Status status() const { return status_; }

private:
    Status status_ = 0;
};

}  // namespace Internal
}  // namespace vorn
