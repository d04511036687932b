/*
 * Forwards alarms to the one alarm system that the adapter holds, either by index or by name. The
 * registry reports services to the adapter, which makes a system from a suitable factory; each
 * alarm call then asks for the system anew, so it follows a later change. Alarms must be
 * constructed before the adapter is attached, because their count goes to the index factory.
 */
#include "_Shared/alarms/Alarm.h"

namespace vorn {

namespace {

// Completes a change that a system by name has handed out: without a successful status and a
// change there is nothing to commit.
void commit(Status status, IAlarmChange* change) {
    if (status >= 0 && change != nullptr) {
        change->commit();
        change->release();
    }
}

}  // namespace

AlarmSystemAdapter::~AlarmSystemAdapter() {
    if (registry_ != nullptr) {
        registry_->removeServiceCallback(this);
    }
}

Status AlarmSystemAdapter::attachTo(IRegistry* registry) {
    if (registry == nullptr) {
        return Code::kBadArgument;
    }
    if (registry_ != nullptr) {
        return Code::kFailed;
    }
    // Set before the callback is added, since onService() ignores services while there is no
    // registry.
    registry_ = registry;
    registry->addServiceCallback(this);
    return 0;
}

void AlarmSystemAdapter::onService(KZ::IAbstractService* service) {
    if (service == nullptr || registry_ == nullptr) {
        return;
    }
    // Asked first, so a service with both interfaces is used by index.
    if (service->hasInterface(IAlarmFactory::id_)) {
        indexMode_ = true;
        system_.assign(static_cast<IAlarmFactory*>(service)->create(registry_, alarmCount_).get());
    } else if (service->hasInterface(IAlarmXFactory::id_) && system_.get() == nullptr) {
        indexMode_ = false;
        system_.assign(static_cast<IAlarmXFactory*>(service)->create(registry_).get());
    }
}

// Without a system the cast of null stays null, and the caller gets an empty pointer in either
// mode.
Tevik::Pointer<IAlarmService> AlarmSystemAdapter::byIndex_() const {
    IService* system = system_.get();
    return Tevik::Pointer(indexMode_ ? static_cast<IAlarmService*>(system) : nullptr);
}

Tevik::Pointer<IAlarmXService> AlarmSystemAdapter::byName_() const {
    IService* system = system_.get();
    return Tevik::Pointer(indexMode_ ? nullptr : static_cast<IAlarmXService*>(system));
}

// The name is copied, so the caller's text need not last; the adapter is only referred to and must
// outlive the alarm.
Alarm::Alarm(AlarmSystemAdapter& adapter, uint32_t index, const char* name)
    : adapter_(adapter), index_(index), name_(name) {
    ++adapter.alarmCount_;
}

void Alarm::reset() const {
    if (const auto indexed = adapter_.byIndex_()) {
        indexed->reset(index_);
    } else if (const auto named = adapter_.byName_()) {
        IAlarmChange* change = nullptr;
        const Status status = named->reset(name_.c_str(), &change, 0);
        commit(status, change);
    }
}

// By index this takes two calls, by name a single change that covers both steps.
void Alarm::setDiscrete() const {
    if (const auto indexed = adapter_.byIndex_()) {
        indexed->set(index_);
        indexed->reset(index_);
    } else if (const auto named = adapter_.byName_()) {
        IAlarmChange* change = nullptr;
        const Status status = named->setReset(name_.c_str(), &change);
        commit(status, change);
    }
}

AlarmBuilder Alarm::create() const {
    const auto named = adapter_.byName_();
    IAlarmBuilder* made = nullptr;
    // By index `named` is empty, so the builder goes out without a system's builder and set()
    // later falls back to Alarm::set_(). A failed create() ends the same way.
    if (!named || named->create(name_.c_str(), &made, 0) < 0 || made == nullptr) {
        return {*this, nullptr};
    }
    AlarmBuilder builder(*this, Tevik::Pointer(made));
    made->release();  // the count that it came with
    return builder;
}

void Alarm::set_(const char* detail) const {
    if (const auto indexed = adapter_.byIndex_()) {
        if (detail != nullptr) {
            indexed->set(index_, detail);
        } else {
            indexed->set(index_);
        }
    } else if (const auto named = adapter_.byName_()) {
        IAlarmChange* unused = nullptr;
        named->set(name_.c_str(), &unused, 0);
    }
}

AlarmBuilder AlarmBuilder::attach_(const AlarmInfo<const char*>& info) {
    if (builder_ && info.value != nullptr) {
        builder_->attach(info.key, info.value);
    }
    // Keeps the first text that is not null: after null, "a" and "b" it is "a". It is noted even
    // when a system's builder exists, though only the fallback in set() reads it.
    if (detail_ == nullptr) {
        detail_ = info.value;
    }
    return *this;
}

AlarmBuilder AlarmBuilder::linkLogEvent_(const Log::EventRef& event) {
    if (builder_) {
        builder_->linkLogEvent(event.pointer());
    }
    return *this;
}

// Exactly one path is taken: the system's builder with all its details, or the plain alarm with at
// most one text.
void AlarmBuilder::set() const {
    if (builder_) {
        builder_->set();
    } else {
        alarm_->set_(detail_);
    }
}

}  // namespace vorn
