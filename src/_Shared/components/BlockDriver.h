#pragma once

#include <memory>

#include "_Shared/components/ComponentFactory.h"
#include "_Shared/components/ComponentRecycler.h"
#include "_Shared/components/Hot.h"
#include "_Shared/services/Com.h"

namespace vorn {

namespace Internal {

// One call of a block. While a factory or a recycler is at work the instance is theirs, and the
// driver writes nothing to it.
template <class FB, class Adapter>
class BlockDriver {
public:
    explicit BlockDriver(FB* fb) : fb_(fb), internal_(fb) {}

    VNDATA_HOT void call() const {
        const DriverState state = internal_.state();
        if (state == DriverState::Running && fb_->Enable) [[likely]] {
            if (Component* component = component_()) [[likely]] {
                // A component that can tell that nothing has changed since its last call may do the
                // whole call itself.
                if constexpr (requires(Adapter & adapter) { adapter.runQuiet(); }) {
                    if (static_cast<Adapter*>(component)->runQuiet()) {
                        return;
                    }
                    // Out of line, so that the quiet call needs no stack frame.
                    runApart_(fb_, *component);
                } else {
                    run_(*component);
                }
                return;
            }
        }
        changeOver_(fb_, state);
    }

private:
    using Component = typename Adapter::Component;

    // The background may be reading `fb_` of the component, so it is written only if it differs.
    VNDATA_HOT Component* component_() const {
        Component* component = internal_.component();
        if (component != nullptr && component->fb_ != fb_) {
            component->fb_ = fb_;
        }
        return component;
    }

    [[gnu::noinline]] static void runApart_(FB* fb, Component& component) {
        BlockDriver(fb).run_(component);
    }

    // The component is an Adapter, so the call of its run() needs no look into the table of its
    // virtual functions, whose line, after the task has slept, is a miss that the call would wait
    // for before it could go on.
    VNDATA_HOT void run_(Component& component) const {
        component.link_.check(fb_->VnLink, component.passedLink_);
        static_cast<Adapter&>(component).run();
        component.commandCyclicCore(fb_);
        component.showStatus(fb_, component.shownStatus_());
    }

    // Everything but steady running, kept out of its way. It has a driver of its own, so that the
    // steady call need not keep this one in memory.
    [[gnu::noinline]] static void changeOver_(FB* fb, DriverState state) {
        BlockDriver(fb).changeOverTo_(state);
    }

    void changeOverTo_(DriverState state) const {
        switch (state) {
            case DriverState::Idle:
                idle_();
                break;
            case DriverState::Creating:
                awaitComponent_();
                break;
            case DriverState::Activating:
                continueWith_(&BlockDriver::activate_);
                break;
            case DriverState::Running:
                continueWith_(&BlockDriver::disable_);
                break;
            case DriverState::ShuttingDown:
                continueWith_(&BlockDriver::shutDown_);
                break;
            case DriverState::Failed:
                awaitDisable_();
                break;
            default:  // a damaged instance, whose first word cannot be trusted either
                clearOutputs(fb_);
                internal_.clear();
        }
    }

    // An instance that has lost its component starts over.
    void continueWith_(void (BlockDriver::*step)(Component&) const) const {
        if (Component* component = component_()) {
            (this->*step)(*component);
        } else {
            internal_.clear();
            idle_();
        }
    }

    void idle_() const {
        if (!fb_->Enable) {
            fb_->StatusID = 0;
            return;
        }
        clearOutputs(fb_);
        internal_.setComponent(nullptr);
        internal_.setState(DriverState::Creating);
        if (post_(std::make_unique<DefaultComponentFactory<FB, Adapter>>(fb_), nullptr)) {
            awaitComponent_();
        } else {
            writeStatus(fb_, vnDATA_ERR_ACTIVATION);
            internal_.setState(DriverState::Failed);
        }
    }

    void awaitComponent_() const {
        if (Component* component = component_()) {
            Component::clearCommandOutputs(fb_);
            internal_.setState(DriverState::Activating);
            activate_(*component);
        }
    }

    void activate_(Component& component) const {
        if (!fb_->Enable) {
            component.onBeforeActive(true);
            disable_(component);
        } else if (component.onBeforeActive(false)) {
            fb_->Active = true;
            component.setActive(true);
            internal_.setState(DriverState::Running);
            run_(component);
        } else {
            component.showStatus(fb_, component.shownStatus_());
        }
    }

    void disable_(Component& component) const {
        component.setActive(false);
        internal_.setState(DriverState::ShuttingDown);
        shutDown_(component);
    }

    // A recycler that was refused or aborted has left the registry pointing at the component, so
    // another one is posted.
    void shutDown_(Component& component) const {
        if (!component.recyclerPosted_ || component.recycleResult_.state() == AsyncState::Aborted) {
            component.recyclerPosted_ = postRecycler_(component);
        }
        const AsyncState outcome = component.recycleResult_.state();
        if (component.recyclerPosted_ &&
            (outcome == AsyncState::Completed || outcome == AsyncState::Failed)) {
            Component::clearCommandOutputs(fb_);
            clearOutputs(fb_);
            internal_.clear();
            delete &component;
        }
    }

    void awaitDisable_() const {
        if (!fb_->Enable) {
            clearOutputs(fb_);
            internal_.setState(DriverState::Idle);
        }
    }

    static bool postRecycler_(Component& component) {
        component.recycleResult_.reset();
        return post_(
            std::make_unique<ComponentRecycler>(
                component, component.componentType(), component.instanceName_, component.registry_,
                &component.serviceListener_, component.webHandler() != nullptr),
            &component.recycleToken_);
    }

    static bool post_(std::unique_ptr<IFunction> job, IAsyncResult* result) {
        IComService* com = vornCom::get();
        return com != nullptr && com->postJob(job.release(), result, /*owns=*/true, 0) >= 0;
    }

    FB* fb_;
    InternalWords<Component, DriverState> internal_;
};

}  // namespace Internal

// The body of a block's entry. Following the level of Enable, it has a component of the class
// Adapter created, runs it once in each call, shows its status, and has it recycled.
template <class FB, class Adapter>
VNDATA_HOT void runComponent(FB* instance) {
    Internal::BlockDriver<FB, Adapter>(instance).call();
}

}  // namespace vorn
