#pragma once

#include <atomic>
#include <string>

#include "_Shared/components/AsyncResult.h"
#include "_Shared/components/ComponentPolicies.h"
#include "_Shared/components/ComponentProxy.h"
#include "_Shared/components/Link.h"
#include "platform/FaceplateService.h"

namespace vorn {

template <class FB, class Adapter, template <class, class> class CreatePolicy>
class DefaultComponentFactory;

namespace Internal {
template <class FB, class Adapter>
class BlockDriver;
}

// What stands behind an enabled instance of the block FB. One context has the component at a time:
// the background while it is created, the cyclic task while it activates and runs, the background
// while it shuts down, and the cyclic task to delete it. After a failed activation the background
// deletes it, when the instance may be gone already.
//
// Every call of the block reads it. What a steady call reads of it lies at its end, on a cache
// line of its own, where the component's first members follow in the same line.
template <class FB, template <class, class> class CmdPolicy = ComponentPolicies::NoCommands,
          template <class> class ParPolicy = ComponentPolicies::NoParameters,
          template <class> class DiagPolicy = ComponentPolicies::DiagnosticsLite,
          class ResetPolicy = ResetPolicies::AutoReset>
class alignas(64) ComponentBase : public CmdPolicy<FB, ResetPolicy>,
                                  public ParPolicy<FB>,
                                  public IStatusReceiver,
                                  public Internal::IComponentProxy {
public:
    using Component = ComponentBase;

    ComponentBase() { this->reportCommandsTo(commandStatus_); }
    ComponentBase(const ComponentBase&) = delete;
    ComponentBase& operator=(const ComponentBase&) = delete;

    // The component's own status, which the block shows unless its link or a command has one.
    void setStatus(Status status) override { componentStatus_.setStatus(status); }
    void clearStatus() override { componentStatus_.clearStatus(); }

    ~ComponentBase() override = default;

    virtual const char* componentName() const = 0;
    virtual ComponentType::Enum componentType() const = 0;

    // Once in each block call while active.
    virtual void run() {}

    // A service that the registry offers, from the end of onCreated() until shutdown.
    virtual void onService(KZ::IAbstractService* /*service*/) {}

    // What the component needs of the block's inputs to be created. The factory takes it in the
    // cyclic task, in the call that posts it, and hands it over before onCreated(): the background
    // reads no input, which the program may be changing meanwhile. A component that needs some
    // declares both anew.
    struct Inputs {
        explicit Inputs(const FB& /*fb*/) {}
    };
    void takeInputs(Inputs&& /*inputs*/) {}

    // In the background, with fb() and registry() set. An error ends the activation; a warning
    // becomes the component's status. It reads none of the block's inputs.
    virtual Status onCreated() { return 0; }

    // Asked in each block call until it agrees; asked once, with `disabling`, if Enable falls
    // first.
    virtual bool onBeforeActive(bool /*disabling*/) { return true; }

    // Asked in the background until it agrees.
    bool onBeforeShutdown() override { return true; }

    virtual WebHandler webHandler() { return nullptr; }

    virtual Status createInstanceNameCore(IRegistry& registry, std::string& out) {
        const ComponentType::Enum type = componentType();
        if (type == ComponentType::Main || type == ComponentType::Detached) {
            out = registry.getInstanceName();
            return 0;
        }
        const char* name = componentName();
        if (name == nullptr) {
            return vnDATA_ERR_ACTIVATION;
        }
        out.assign(registry.getInstanceName()).append(".").append(name);
        return 0;
    }

    void serviceLocated(KZ::IAbstractService* service) override { onService(service); }

    // From either context.
    bool isActive() override { return active_; }
    void setActive(bool active) override { active_ = active; }

protected:
    FB* fb() const { return fb_; }

    // Whether the driver's steps around run() would show no status and report nothing: the link is
    // the one that the block was set up on, and neither it, a command nor the component has a
    // status to show. A running block has checked its link in every call that showed a status,
    // first thing, and a link that fails shows until one passes: so where none shows, the last
    // check has passed.
    bool isQuiet(const VnComIdentType* link) const {
        const Status any = commandStatus_.status() | componentStatus_.status();
        return ((any == 0) & diag_.hasShownNoStatus()) && passedLink_.isLast(link);
    }

    // That of the link, or the component's own if it is of the type Child.
    IRegistry* registry() const { return registry_; }
    const std::string& instanceName() const { return instanceName_; }

private:
    template <class, class, template <class, class> class>
    friend class DefaultComponentFactory;
    template <class, class>
    friend class Internal::BlockDriver;

    class ServiceListener : public IServiceCallback {
    public:
        explicit ServiceListener(Internal::IComponentProxy& proxy) : proxy_(proxy) {}
        void onService(KZ::IAbstractService* service) override { proxy_.serviceLocated(service); }

    private:
        Internal::IComponentProxy& proxy_;
    };

    // A wrong link comes first, for nothing works as meant while it lasts; then a command's
    // outcome.
    Status shownStatus_() const {
        if (const Status link = link_.status(passedLink_); link != 0) [[unlikely]] {
            return link;
        }
        const Status command = commandStatus_.status();
        return command != 0 ? command : componentStatus_.status();
    }

    void showStatus(FB* fb, Status status) { diag_.showStatus(fb, status); }

    std::atomic<bool> active_ = false;
    bool recyclerPosted_ = false;
    ServiceListener serviceListener_{*this};
    IRegistry* registry_ = nullptr;
    std::string instanceName_;
    AsyncResultSource<> recycleResult_;
    AsyncResultToken<> recycleToken_{recycleResult_};
    VnLinkPolicies::ImmutableLink link_;

    // What a steady call reads begins a cache line, whose rest holds the first of the component's
    // own members (36 bytes of it in the 64-bit builds). A limits block, called thousands of
    // times in a cycle, then reads one line of its component.
    //
    // Each status has one writer, so that none clears what another shows: the link check, which
    // keeps its own; the command policy; and the component.
    alignas(64) FB* fb_ = nullptr;
    VnLinkPolicies::PassedLink passedLink_;
    DiagPolicy<FB> diag_;
    Internal::StatusContainer commandStatus_;
    Internal::StatusContainer componentStatus_;
};

}  // namespace vorn
