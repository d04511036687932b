#include "_Shared/startup/LibraryService.h"

namespace vorn::Internal {

namespace {

void dumpProperties(const VnLibraryInfo& info, IDataWriter& writer) {
    writer.beginNode("Properties");
    for (uint32_t i = 0; i < info.propertyCount(); ++i) {
        writer.beginNode("Property");
        writer.writeString("Name", info.property(i).name());
        writer.writeString("Value", info.property(i).value());
        writer.endNode();
    }
    writer.endNode();
}

}  // namespace

void LibraryServiceImpl::dumpInfo(IDataWriter& writer) {
    beginBaseInfo(writer, "RefCnt");
    if (info_ != nullptr) {
        writer.beginNode("LibraryInfo");
        writer.writeString("Name", info_->name());
        writer.writeString("Version", info_->version());
        if (info_->propertyCount() > 0) {
            dumpProperties(*info_, writer);
        }
        writer.endNode();
    }
    writer.endNode();
}

}  // namespace vorn::Internal
