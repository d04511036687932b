#pragma once

#include "engine/HandOver.h"
#include "model/InfoProvider.h"
#include "storage/configuration/IRecorderConfiguration.h"

namespace vorn::VnData {

// Has a say in changes of the columns. Both operations are called inside the critical section.
class IColumnOwner {
public:
    virtual bool mayChangeColumns() = 0;
    virtual void onColumnsChanged() = 0;

protected:
    ~IColumnOwner() = default;
};

// Keeps a recorder's columns, the way they are printed, and the critical section that guards them
// and the buffers.
class PvItemManager {
public:
    PvItemManager(const IRecorderConfiguration& configuration, IMemInfo& memory, InfoProvider& info,
                  IColumnOwner& owner);

    // These three work from either context. They hold the critical section only to exchange the
    // list of columns, and answer vnDATA_ERR_REGISTERING_PV when the owner is against that.
    //
    // A registration adds a column for each leaf, or none when a leaf cannot be recorded.
    Status registerVariable(const char* name, const char* unit, const char* description,
                            float scaling);
    Status unregisterVariable(const char* name);
    Status unregisterVariables(const llvm::DenseSet<llvm::StringRef>& names);

    // For the background; see HandOver.
    Status bufferToStorageSingle(IFifo<Value>& buffer, IStorageWriter& writer,
                                 const SaveSettings& settings, bool keep) {
        return handOver_.run(buffer, writer, settings, keep);
    }
    HandOver& handOver() { return handOver_; }

    // Takes up the configured way of printing; for the cyclic task, as are format() and units().
    void reconfigure();
    const LineFormat& format() const { return format_; }
    const UnitSettings& units() const { return units_; }

    void setDisplayService(IDisplayService* service);

    KZ::Core::Mutex& mutex() { return mutex_; }

    // To be used inside the critical section.
    const PvCollection& collection() const { return collection_; }

private:
    Status addLeaf_(PvCollection& draft, const PvRegisterable& leaf, std::shared_ptr<Probe> probe);
    Status edit_(llvm::function_ref<Status(PvCollection& draft)> change);

    KZ::Core::Mutex mutex_;
    const IRecorderConfiguration& configuration_;
    InfoProvider& info_;
    IColumnOwner& owner_;
    LineFormat format_;
    UnitSettings units_;
    UnitConverter converter_;  // the background's
    PvCollection collection_;
    HandOver handOver_;
};

}  // namespace vorn::VnData
