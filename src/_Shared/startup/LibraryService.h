#pragma once

#include "_Shared/startup/LibraryInfo.h"
#include "platform/ServiceBase.h"

namespace vorn::Internal {

// Stands for the library in the communication service. It belongs to the library's record.
class LibraryServiceImpl final : public ServiceBase<ILibraryService> {
public:
    // `info` and `reinitialize` may be null.
    LibraryServiceImpl(const char* name, const VnLibraryInfo* info, bool (*reinitialize)())
        : ServiceBase(name), info_(info), reinitialize_(reinitialize) {}

    void dumpInfo(IDataWriter& writer) override;
    int32_t remove() override { return refCount(); }
    void gcovFlush() override {}
    bool reinitialize() override { return reinitialize_ == nullptr || reinitialize_(); }

private:
    const VnLibraryInfo* info_;
    bool (*reinitialize_)();
};

}  // namespace vorn::Internal
