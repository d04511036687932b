#include "blocks/RegParAdapter.h"

#include <utility>

#include "blocks/IecText.h"

namespace vorn::VnData {
namespace {

constexpr size_t kLongestName = 100;
constexpr size_t kLongestUnit = 20;
constexpr size_t kLongestDescription = 50;

bool isRecorder(const KZ::IAbstractService* service) {
    return service != nullptr && service->hasInterface(IDataRecorderService::id_);
}

}  // namespace

// The texts as the registration hands them over; the columns are named without blanks around the
// name, and must be found by it again.
template <class FB>
VnDataRegParAdapter<FB>::Inputs::Inputs(const FB& fb)
    : isNamed(fb.PVName != nullptr),
      name(textOf(fb.PVName, kLongestName).trim()),
      unit(textOf(fb.Unit, kLongestUnit)),
      description(textOf(fb.Description, kLongestDescription)),
      scaling(fb.ScaleFactor) {}

template <class FB>
Status VnDataRegParAdapter<FB>::onCreated() {
    const Inputs inputs = *std::exchange(created_, nullptr);
    if (!inputs.isNamed) {
        return vnDATA_ERR_PV_NAME_NULL;
    }
    pvName_ = inputs.name;

    const Recorder recorder = findRecorder_();
    if (!recorder) {
        return 0;
    }
    const Status status = registerWith_(recorder, inputs, false);
    registeredAtCreation_ = status == 0;
    firstRecorder_ = recorder.get();
    return status;
}

template <class FB>
bool VnDataRegParAdapter<FB>::onBeforeActive(bool /*disabling*/) {
    if (registeredAtCreation_) {
        registration_ = Registration::DoneWithPv;
    } else {
        this->setStatus(vnDATA_INF_WAIT_RECORDER_FB);
        registration_ = findRecorder_() ? Registration::Pending : Registration::DoneWithoutPv;
    }
    return true;
}

template <class FB>
void VnDataRegParAdapter<FB>::onService(KZ::IAbstractService* service) {
    if (isRecorder(service) && service != std::exchange(firstRecorder_, nullptr)) {
        registration_ = Registration::Pending;
        registeredAtCreation_ = false;
        registerResult_.reset();
    }
}

template <class FB>
void VnDataRegParAdapter<FB>::register_() {
    if (registerResult_.state() == AsyncState::Idle) {
        tryRegisterPv_();
    }
    const AsyncState state = registerResult_.state();
    if (state == AsyncState::Completed) {
        this->clearStatus();
        registration_ = Registration::DoneWithPv;
    } else if (state == AsyncState::Failed) {
        this->setStatus(registerResult_.result());
    }
}

template <class FB>
bool VnDataRegParAdapter<FB>::onBeforeShutdown() {
    this->fb()->ErrorReset = false;
    tryUnregisterPv_();
    return true;
}

template <class FB>
Status VnDataRegParAdapter<FB>::callRegisterPv(const Recorder& recorder, const char* unit,
                                               const char* description, bool async) {
    if (!async) {
        return recorder->registerPv(pvName(), unit, description, scaling_);
    }
    recorder->registerPv(&registerToken_, pvName(), unit, description, scaling_);
    return 0;
}

template <class FB>
auto VnDataRegParAdapter<FB>::findRecorder_() const -> Recorder {
    return serviceCast<IDataRecorderService>(
        this->registry()->findService(IDataRecorderService::kName, true));
}

template <class FB>
Status VnDataRegParAdapter<FB>::registerWith_(const Recorder& recorder, const Inputs& inputs,
                                              bool async) {
    scaling_ = inputs.scaling;
    return callRegisterPv(recorder, inputs.unit.c_str(), inputs.description.c_str(), async);
}

// The unit, the description and the scaling are those of the moment; the name stays that of the
// creation.
template <class FB>
void VnDataRegParAdapter<FB>::tryRegisterPv_() {
    if (const Recorder recorder = findRecorder_()) {
        registerWith_(recorder, Inputs(*this->fb()), true);
    } else {
        this->setStatus(vnDATA_ERR_DATAREC_NOT_FOUND);
    }
}

template <class FB>
void VnDataRegParAdapter<FB>::tryUnregisterPv_() {
    if (const Recorder recorder = findRecorder_(); recorder && ownsPv()) {
        recorder->unregisterPv(pvName());
    }
}

template <class FB>
void VnDataRegParLimitsAdapter<FB>::onService(KZ::IAbstractService* service) {
    if (isRecorder(service)) {
        this->recorderService_.assign(service);
        this->column_ = {};  // found in the columns of another recorder, if any
    }
    VnDataRegParAdapter<FB>::onService(service);
}

// The registration goes before the limits: its completion clears the status of waiting, and must
// not clear that of limits which are still out of order.
template <class FB>
void VnDataRegParLimitsAdapter<FB>::run() {
    FB& block = *this->fb();
    if (block.ErrorReset && block.Error) {
        this->clearStatus();
    }
    VnDataRegParAdapter<FB>::run();

    const double lower = block.LowerLimit;
    const double upper = block.UpperLimit;
    const bool areValid = lower <= upper;  // and not so when either is a NaN
    if (!areValid) {
        this->setStatus(vnDATA_ERR_INVALID_LIMITS);
    } else if (IDataRecorder* recorder = this->recorderService_.get()) {
        block.LimitStatus = static_cast<VnDataPVItemLimitEnum>(
            recorder->applyLimits(this->column_, lower, upper, this->pvName(), this->ownsPv()));
    }
}

template class VnDataRegParAdapter<struct VnDataRegPar>;
template class VnDataRegParAdapter<struct VnDataRegParLimits>;
template class VnDataRegParLimitsAdapter<struct VnDataRegParLimits>;

}  // namespace vorn::VnData
