#include "_Shared/files/FileDevice.h"

#include "platform/Files.h"

namespace vorn {

Status FileDevice::link(const char* parameter) {
    DevLinkCall call{.device = name_.c_str(), .parameter = parameter};
    const Status status = Os::complete(DevLink, call);
    if (status == 0) {
        link_ = call.ident;
    }
    return status;
}

Status FileDevice::unlink() {
    if (link_ == 0) {
        return 0;
    }
    HandleCall call{.ident = link_};
    const Status status = Os::complete(DevUnlink, call);
    if (status == 0) {
        link_ = 0;
    }
    return status;
}

bool FileDevice::checkValid() {
    PathCall call{.device = name_.c_str()};
    return Os::complete(DirInfo, call) == 0;
}

Status FileDevice::createFolder(const char* name) {
    PathCall call{.device = name_.c_str(), .path = name};
    const Status status = Os::complete(DirCreate, call);
    return call.status == Os::kFolderExists ? 0 : status;
}

Status FileDevice::removeFolder(const char* name) {
    PathCall call{.device = name_.c_str(), .path = name};
    const Status status = Os::complete(DirDeleteEx, call);
    return call.status == Os::kFolderNotFound ? 0 : status;
}

}  // namespace vorn
