#pragma once

#include <memory>
#include <new>
#include <string>

#include "_Shared/components/ComponentBase.h"
#include "_Shared/components/ComponentPool.h"
#include "_Shared/components/Hot.h"
#include "_Shared/services/WeakServiceRef.h"
#include "model/IDataRecorder.h"

namespace vorn::VnData {

// The component behind VnDataRegPar. It registers its PV as it is created if the link has a
// recorder by then, and again with each recorder that comes later.
//
// A program may have thousands of these blocks, called one after another in every cycle, so their
// components come from the component pool, side by side in the order in which they were made.
template <class FB>
class VnDataRegParAdapter : public ComponentBase<FB> {
public:
    static void* operator new(size_t size, std::align_val_t /*alignment*/) {
        return ComponentPool::allocate(size);
    }
    static void operator delete(void* block, size_t size, std::align_val_t /*alignment*/) noexcept {
        ComponentPool::release(block, size);
    }

    // What the registration at creation hands over.
    struct Inputs {
        explicit Inputs(const FB& fb);
        bool isNamed;  // PVName is connected
        std::string name;
        std::string unit;
        std::string description;
        float scaling;
    };
    void takeInputs(Inputs&& inputs) { created_ = std::make_unique<Inputs>(std::move(inputs)); }

    const char* componentName() const override { return "VnDataRegParAdapter"; }
    ComponentType::Enum componentType() const override { return ComponentType::Joining; }
    // Does nothing once registered, which a block is in nearly every call.
    void run() override {
        if (registration_ == Registration::Pending) {
            register_();
        }
    }
    void onService(KZ::IAbstractService* service) override;
    Status onCreated() override;
    bool onBeforeActive(bool disabling) override;
    bool onBeforeShutdown() override;

protected:
    using Recorder = Tevik::Pointer<IDataRecorderService>;

    virtual Status callRegisterPv(const Recorder& recorder, const char* unit,
                                  const char* description, bool async);

    // Whether the recorder's columns of that name are this block's: a registration that failed has
    // added nothing, and the columns of that name may be another block's.
    bool ownsPv() const {
        return registeredAtCreation_ || registerResult_.state() == AsyncState::Completed;
    }
    // Registered, and the recorder's columns of that name are this block's.
    bool hasRegisteredPv() const { return registration_ == Registration::DoneWithPv; }
    void register_();
    const char* pvName() const { return pvName_.c_str(); }

private:
    Recorder findRecorder_() const;
    Status registerWith_(const Recorder& recorder, const Inputs& inputs, bool async);
    void tryRegisterPv_();
    void tryUnregisterPv_();

    // Once done, nothing is to be done until a recorder is offered.
    enum class Registration : uint8_t {
        Pending,
        DoneWithoutPv,  // there was no recorder to register with
        DoneWithPv,
    };

    // What a steady limits block reads comes first, in the cache line that holds what the base's
    // steady call reads: the registration's state, the column, and the recorder's pointer, which is
    // the second word of its reference and the line's last.
    Registration registration_ = Registration::Pending;
    bool registeredAtCreation_ = false;

protected:
    // A limits block's alone, but kept here beside the registration's state. A recorder service
    // is the recorder's engine, whose block drives it as an IDataRecorder.
    ColumnRef column_;
    WeakServiceRef<IDataRecorder> recorderService_;

private:
    AsyncResultSource<> registerResult_;
    AsyncResultToken<> registerToken_{registerResult_};
    std::string pvName_;
    float scaling_ = 0;                                    // of the registration under way
    const KZ::IAbstractService* firstRecorder_ = nullptr;  // until the registry has offered it
    // Until onCreated() has used them. Kept apart, so that what a cycle reads lies together.
    std::unique_ptr<Inputs> created_;
};

// The component behind VnDataRegParLimits.
template <class FB>
class VnDataRegParLimitsAdapter final : public VnDataRegParAdapter<FB> {
public:
    void run() override;
    void onService(KZ::IAbstractService* service) override;

    // The whole of a call in which nothing has changed, as the driver and run() would make it (the
    // block has no commands): the block shows no status, its PV is registered, and the recorder
    // follows its column with these limits already. False where the component must run.
    VNDATA_HOT bool runQuiet() {
        FB& block = *this->fb();
        askForTheNextBlock_();
        const double lower = block.LowerLimit;
        const double upper = block.UpperLimit;
        const IDataRecorder* recorder = this->recorderService_.get();
        DataRecorderLimits::Status status{};
        if (!this->isQuiet(block.VnLink) || !this->hasRegisteredPv() || !(lower <= upper) ||
            recorder == nullptr ||
            !this->column_.rates(recorder->ratingState(), lower, upper, status)) {
            return false;
        }
        block.LimitStatus = static_cast<VnDataPVItemLimitEnum>(status);
        block.StatusID = 0;
        block.Error = false;
        return true;
    }

private:
    // A program calls its blocks in the same order in every cycle, the order in which their
    // components were made and their columns registered, and both lie side by side in that order.
    // So the lines that the next block's call will read are asked for now, while this one waits
    // for its own; a wrong guess costs one line, and asking never faults.
    void askForTheNextBlock_() const {
        __builtin_prefetch(reinterpret_cast<const void*>(
            reinterpret_cast<uintptr_t>(&this->column_) + sizeof *this));
        __builtin_prefetch(reinterpret_cast<const void*>(
            reinterpret_cast<uintptr_t>(this->column_.probe) + sizeof(Probe)));
    }
};

extern template class VnDataRegParAdapter<struct VnDataRegPar>;
extern template class VnDataRegParAdapter<struct VnDataRegParLimits>;
extern template class VnDataRegParLimitsAdapter<struct VnDataRegParLimits>;

}  // namespace vorn::VnData
