/*
 * Changes the columns by exchanging whole lists instead of altering the one in use. A registration
 * is first walked into its leaves; edit_ then copies the current list, lets a callback change the
 * copy outside the critical section, and swaps it in under the lock if the list is still the same
 * and the owner agrees. The print settings are kept beside the list and go into each new column.
 */
#include "engine/PvItemManager.h"

#include <llvm/ADT/Hashing.h>

#include <algorithm>
#include <mutex>

#include "engine/columns/ProcessVariable.h"
#include "model/variables/PvTreeWalker.h"

namespace vorn::VnData {
namespace {

// Makes a record for each leaf of one registration.
class DataParameterVisitor final : public VnRecipe::ParameterVisitorBase {
public:
    DataParameterVisitor(const char* name, const char* unit, const char* description, float scaling)
        : name_(name), unit_(unit), description_(description), scaling_(scaling) {}

    void visitVariable(const VnRecipe::ParameterInfo& leaf) override {
        ParameterVisitorBase::visitVariable(leaf);
        leaves_.emplace_back().create(leaf.fullName, unit_, description_, scaling_, leaf.index,
                                      name_);
    }

    const std::vector<PvRegisterable>& leaves() const { return leaves_; }

private:
    std::vector<PvRegisterable> leaves_;
    const char* name_;
    const char* unit_;
    const char* description_;
    float scaling_;
};

}  // namespace

PvItemManager::PvItemManager(const IRecorderConfiguration& configuration, IMemInfo& memory,
                             InfoProvider& info, IColumnOwner& owner)
    : configuration_(configuration),
      info_(info),
      owner_(owner),
      collection_(configuration.decimalMark(), configuration.columnSeparator()),
      handOver_(collection_, mutex_, memory) {
    // The time stamp goes in first and so takes place 0, which the recorder skips when it compares
    // rows.
    PvRegisterable record;
    record.createTimestamp();
    auto timeStamp = std::make_shared<ProcessVariable>(info);
    timeStamp->createTimestamp(record);
    collection_.add(std::move(timeStamp));
    reconfigure();
}

Status PvItemManager::registerVariable(const char* name, const char* unit, const char* description,
                                       float scaling) {
    DataParameterVisitor visitor(name, unit, description, scaling);
    VnRecipe::LoggingStatusListener listener("VnData");
    VnRecipe::PvTreeWalker(visitor, listener).performWalk(name);
    const std::vector<PvRegisterable>& leaves = visitor.leaves();
    if (leaves.empty()) {
        return vnDATA_ERR_REGISTERING_PV;
    }

    // edit_ may run this more than once, each time on a fresh draft, so it changes nothing but the
    // draft and makes its probes anew.
    return edit_([&](PvCollection& draft) -> Status {
        const auto isRegistered = [&](const PvRegisterable& leaf) {
            return draft.columns().find(leaf.getName()) < draft.count(false);
        };
        // Comes before the check for errors of the walk, so a leaf that is already registered
        // answers vnDATA_ERR_PV_REGISTERED even if another leaf failed.
        if (std::ranges::any_of(leaves, isRegistered)) {
            return vnDATA_ERR_PV_REGISTERED;
        }
        if (listener.errorCount() > 0) {
            return vnDATA_ERR_REGISTERING_PV;
        }
        // One array serves all leaves. Each pointer handed on shares ownership of the whole array,
        // not just of its own element.
        const std::shared_ptr<Probe[]> probes = makeProbes(leaves.size());
        draft.reserve(leaves.size());
        for (size_t i = 0; i < leaves.size(); ++i) {
            if (const Status status = addLeaf_(draft, leaves[i], {probes, &probes[i]});
                status < 0) {
                return status;
            }
        }
        return 0;
    });
}

Status PvItemManager::unregisterVariable(const char* name) {
    return unregisterVariables({llvm::StringRef(name)});
}

Status PvItemManager::unregisterVariables(const llvm::DenseSet<llvm::StringRef>& names) {
    // If no column goes, edit_ answers 0 without an exchange; only a refusal by the owner makes a
    // removal fail.
    return edit_([&](PvCollection& draft) {
        draft.removeAll(names);
        return 0;
    });
}

void PvItemManager::reconfigure() {
    format_.values = {configuration_.decimalDigits(), configuration_.decimalMark(),
                      configuration_.timeStampPattern()};
    format_.separator = configuration_.columnSeparator();
    configureUnits(units_, configuration_, converter_.displayService);

    const std::scoped_lock lock(mutex_);
    collection_.reconfigure(format_.values.decimalMark, format_.separator,
                            format_.values.timeStampPattern);
}

void PvItemManager::setDisplayService(IDisplayService* service) {
    converter_.displayService.assign(service);
    const std::scoped_lock lock(mutex_);
    collection_.setUnitConverter(&converter_);
}

// A STRING takes a column for each of its pieces.
Status PvItemManager::addLeaf_(PvCollection& draft, const PvRegisterable& leaf,
                               std::shared_ptr<Probe> probe) {
    Status status = 0;
    // Gives other types a single pass; the first column of a STRING raises it. With pieces of 11
    // bytes, a length of 25 gives offsets 0, 11 and 22, hence three columns.
    uint32_t length = 1;
    for (uint32_t offset = 0; offset < length && status >= 0; offset += kStringPiece) {
        auto column = offset == 0 ? std::make_shared<ProcessVariable>(info_, std::move(probe))
                                  : std::make_shared<ProcessVariable>(info_);
        status = column->create(leaf, format_.values.decimalMark, format_.values.decimalDigits);
        if (status < 0) {
            break;
        }
        if (column->getType() == IecTypeEnum::String) {
            length = column->getLength() / std::max<uint32_t>(column->getDimension(), 1);
            column->inrementStringAddress(offset);
        }
        status = draft.add(std::move(column));
        draft.continuousStart();
    }
    draft.continuousStop();
    return status;
}

// Starts over when the other context has changed the columns in the meantime.
Status PvItemManager::edit_(llvm::function_ref<Status(PvCollection& draft)> change) {
    while (true) {
        std::unique_lock before(mutex_);
        // Asked here to spare a useless copy, and again before the exchange, since a recording may
        // start while the draft is built.
        if (!owner_.mayChangeColumns()) {
            return vnDATA_ERR_REGISTERING_PV;
        }
        // Holding the old list keeps its address from being reused, so the comparison of pointers
        // below proves that it has not been exchanged.
        const auto original = collection_.share();
        before.unlock();

        // A change that fails leaves no columns behind, since no block would own them.
        PvCollection draft(*original);
        const Status status = change(draft);
        // The count is the only sign of a change: a callback that added as many columns as it
        // removed would be taken for one that did nothing.
        if (status < 0 || draft.count(false) == original->size()) {
            return status;
        }

        // Declared after the draft, so the lock is released before the draft and what it then
        // holds are destroyed.
        const std::scoped_lock after(mutex_);
        if (&collection_.columns() == original.get() && owner_.mayChangeColumns()) {
            collection_.swapColumns(draft);
            owner_.onColumnsChanged();
            return status;
        }
    }
}

}  // namespace vorn::VnData
