#pragma once

#include "_Shared/configuration/ConfigurationFactory.h"
#include "_Shared/services/Com.h"

namespace vorn {

namespace Internal {

// One call of a configuration block. While its factory is at work the instance is the factory's,
// and the driver writes nothing to it.
template <class FB, class Adapter>
class ConfigurationDriver {
public:
    explicit ConfigurationDriver(FB* fb) : fb_(fb), internal_(fb) {}

    void call() const {
        switch (internal_.state()) {
            case State::Idle:
                idle_();
                break;
            case State::Running:
                run_();
                break;
            case State::ShuttingDown:
                shutDown_();
                break;
            case State::Failed:
                if (!fb_->Enable) {
                    reset_();
                }
                break;
            default:  // a damaged instance, whose first word cannot be trusted either
                reset_();
        }
    }

private:
    using State = ConfigurationState;

    void idle_() const {
        if (!fb_->Enable) {
            return;
        }
        reset_();
        internal_.setState(State::Running);
        IComService* com = vornCom::get();
        if (com == nullptr || com->postJob(new ConfigurationFactory<FB, Adapter>(fb_), nullptr,
                                           /*owns=*/true, 0) < 0) {
            writeStatus(fb_, vnDATA_ERR_ACTIVATION);
            internal_.setState(State::Failed);
        }
    }

    void run_() const {
        Adapter* component = internal_.component();
        if (component == nullptr) {
            return;
        }
        component->attach(fb_);
        if (fb_->Enable || component->jobRuns()) {
            component->run(fb_);
        } else {
            component->startTeardown();
            internal_.setState(State::ShuttingDown);
        }
    }

    void shutDown_() const {
        Adapter* component = internal_.component();
        if (component == nullptr || component->continueTeardown()) {
            delete component;
            reset_();
        }
    }

    void reset_() const {
        Adapter::clearCommandOutputs(fb_);
        clearOutputs(fb_);
        internal_.clear();
    }

    FB* fb_;
    InternalWords<Adapter, State> internal_;
};

}  // namespace Internal

// The body of a configuration block's entry. Following the level of Enable, it has a component of
// the class Adapter created, passes it Load and Save, and has it torn down once no job runs.
template <class FB, class Adapter>
void runComponentConfiguration(FB* instance) {
    Internal::ConfigurationDriver<FB, Adapter>(instance).call();
}

}  // namespace vorn
