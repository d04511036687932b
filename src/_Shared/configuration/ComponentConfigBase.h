#pragma once

#include "_Shared/components/AsyncResult.h"
#include "_Shared/components/ComponentPolicies.h"
#include "_Shared/configuration/ConfigurationJobs.h"
#include "_Shared/configuration/ConfigurationRecycler.h"
#include "_Shared/services/Com.h"
#include "platform/FaceplateService.h"

namespace vorn {

// The component of a block that loads a configuration into a variable and saves it back. It has one
// job at a time: a Load, a Save or its own teardown. init(), read() and write() are for the
// background and leave the instance alone; the rest is for the cyclic task.
template <class FB>
class ComponentConfigBase : public Internal::ComponentConfigurationBase,
                            public ComponentPolicies::SingleCommand<FB, ResetPolicies::AutoReset>,
                            public ComponentPolicies::DiagnosticsLite<FB>,
                            public IStatusReceiver {
public:
    ComponentConfigBase() { this->reportCommandsTo(componentStatus_); }

    Status write(IConfigAccessor& section) override { return storeVariable_(section, variable_); }
    Status read(IConfigReader& section) override { return loadVariable_(section, variable_); }
    const char* configName() const override { return configurationName_.c_str(); }
    virtual WebHandler webHandler() { return nullptr; }
    virtual void onBeforeRead(FB* /*fb*/) {}
    void clearStatus() override { componentStatus_.clearStatus(); }
    void setStatus(Status status) override { componentStatus_.setStatus(status); }

    // `registry` is the block's own, below `link`, after which the configuration is named.
    void init(IRegistry& link, IRegistry& registry, const char* name) {
        recycler_.setContext(&registry, name, webHandler() != nullptr);
        configurationName_ = link.getInstanceName();
    }

    // Makes the block active, in the first call that finds the component.
    void attach(FB* fb) {
        if (this->commandState() == ComponentPolicies::CommandState::Initial) {
            this->commandCyclicCore(fb);
            fb->Active = true;
        }
    }

    void run(FB* fb) {
        checkCommands_(fb);
        takeJobResult_();
        this->commandCyclicCore(fb);
        this->showStatus(fb, componentStatus_.status());
    }

    bool jobRuns() const { return jobResult_.state() == AsyncState::Started; }

    // Drops the outcome of the last job, and posts the teardown.
    void startTeardown() {
        jobResult_.reset();
        jobToken_.started();
        IComService* com = vornCom::get();
        if (com == nullptr || com->postJob(&recycler_, &jobToken_, /*owns=*/false, 0) < 0) {
            jobResult_.reset();
        }
    }

    // Posts the teardown again if it was refused or aborted. True once the component may go.
    bool continueTeardown() {
        const AsyncState state = jobResult_.state();
        if (state == AsyncState::Idle || state == AsyncState::Aborted) {
            startTeardown();
        }
        return state == AsyncState::Completed || state == AsyncState::Failed;
    }

private:
    enum class Command { None, Save, Load };

    // An input waits until the other has fallen and the last job's outcome has been taken, which
    // would otherwise pass for that of the new command.
    void checkCommands_(FB* fb) {
        if (holder_ != Command::None) {
            if (!(holder_ == Command::Save ? fb->Save : fb->Load)) {
                holder_ = Command::None;
                this->commandReleased();
            }
        } else if ((fb->Save || fb->Load) && jobResult_.state() == AsyncState::Idle) {
            start_(fb, fb->Save ? Command::Save : Command::Load);
        }
    }

    void start_(FB* fb, Command command) {
        holder_ = command;
        variable_ = fb->Configuration;
        clearStatus();
        this->commandStarted();
        jobToken_.started();

        Status status = 0;
        if (command == Command::Save) {
            abortStatus_ = vnDATA_ERR_CONFIG_SAVE;
            status = startWrite(&jobToken_, configName());
        } else {
            abortStatus_ = vnDATA_ERR_CONFIG_LOAD;
            onBeforeRead(fb);
            status = startRead(&jobToken_, configName());
        }
        if (status < 0) {
            jobResult_.reset();
            this->commandFailed(status);
        }
    }

    void takeJobResult_() {
        switch (jobResult_.state()) {
            case AsyncState::Idle:
            case AsyncState::Started:
                return;
            case AsyncState::Completed:
                this->commandFinished();
                break;
            case AsyncState::Failed:
                this->commandFailed(jobResult_.result());
                break;
            case AsyncState::Aborted:
                // The result of an aborted job is only a warning, and would show as done.
                this->commandFailed(abortStatus_);
                break;
        }
        jobResult_.reset();
    }

    Internal::ConfigurationRecycler recycler_;
    Internal::StatusContainer componentStatus_;
    std::string configurationName_;
    Command holder_ = Command::None;  // whose input started a command and has not yet fallen
    void* variable_ = nullptr;        // as connected when that command started
    Status abortStatus_ = 0;
    AsyncResultSource<DummyStruct> jobResult_;
    AsyncResultToken<DummyStruct> jobToken_{jobResult_};
};

}  // namespace vorn
