// The parts from which a component is put together. All of them belong to the cyclic task.
#pragma once

#include "_Shared/components/BlockInstance.h"
#include "_Shared/components/StatusContainer.h"

namespace vorn {

namespace ResetPolicies {

// A command's error goes when its input is released.
struct AutoReset {};

}  // namespace ResetPolicies

namespace ComponentPolicies {

template <class FB>
struct NoParameters {};

// Shows a status on the block, and touches Info.Diag only when the status changes.
template <class FB>
class DiagnosticsLite {
public:
    void showStatus(FB* fb, Status status) {
        fb->StatusID = status;
        fb->Error = isError(status);
        if (status != lastDiagStatus_) {
            copyDiagnostics(fb);
            lastDiagStatus_ = status;
        }
    }

    bool hasShownNoStatus() const { return lastDiagStatus_ == 0; }

private:
    Status lastDiagStatus_ = 0;
};

template <class FB, class ResetPolicy>
struct NoCommands {
    void reportCommandsTo(Internal::StatusContainer& /*owner*/) {}
    void commandCyclicCore(FB* /*fb*/) {}
    static void clearCommandOutputs(FB* /*fb*/) {}
};

enum class CommandState : uint32_t {
    Initial = 0,
    Idle = 1,
    Busy = 2,
    Finished = 3,  // well or not, and the input is still high
    BusyReleased = 4,
    Acknowledged = 5,  // by ErrorReset, and the input is still high
    FailedReleased = 6,
    DoneReleased = 7,
};

// One command at a time, shown on CommandBusy and, where the block has it, CommandDone. An outcome
// shows until the command's input is released, and for one call if that has happened already. The
// component reports what happens; an event that does not fit the state is ignored.
template <class FB, class ResetPolicy>
class SingleCommand {
public:
    // Names the receiver of the commands' warnings and errors, before the first step.
    void reportCommandsTo(Internal::StatusContainer& owner) { owner_ = &owner; }

    CommandState commandState() const { return state_; }

    void commandStarted() {
        status_ = 0;
        enter_(State::Busy);
    }

    void commandFinished() {
        if (state_ == State::Busy) {
            enter_(State::Finished);
        } else if (state_ == State::BusyReleased) {
            enter_(State::DoneReleased);
        }
    }

    // Its start was refused, or its work failed.
    void commandFailed(Status status) {
        if (state_ == State::Idle || state_ == State::Busy || state_ == State::BusyReleased) {
            status_ = status;
            enter_(state_ == State::BusyReleased ? State::FailedReleased : State::Finished);
        }
    }

    // The input fell; work that runs goes on.
    void commandReleased() {
        if (state_ == State::Busy) {
            enter_(State::BusyReleased);
        } else if (state_ == State::Finished || state_ == State::Acknowledged) {
            status_ = 0;
            enter_(State::Idle);
        }
    }

    // The input fell, and the command counts as done without waiting for its work.
    void commandAbandoned() {
        commandReleased();
        commandFinished();
    }

    // Once in each block call, after that call's events.
    void commandCyclicCore(FB* fb) {
        const bool reset = fb->ErrorReset != 0;
        if (reset && !lastReset_) {
            acknowledge_();
        }
        lastReset_ = reset;
        if (pending_) {
            pending_ = false;
            show_(fb);
        }
    }

    static void clearCommandOutputs(FB* fb) { setOutputs_(fb, false, false); }

private:
    using State = CommandState;

    static void setOutputs_(FB* fb, bool busy, [[maybe_unused]] bool done) {
        fb->CommandBusy = busy;
        if constexpr (requires { fb->CommandDone; }) {
            fb->CommandDone = done;
        }
    }

    void enter_(CommandState state) {
        state_ = state;
        pending_ = true;
    }

    void acknowledge_() {
        if (state_ == State::Finished) {
            enter_(State::Acknowledged);
        } else if (state_ == State::Idle) {
            owner_->clearStatus();
        }
    }

    void show_(FB* fb) {
        switch (state_) {
            case State::Initial:
                clearCommandOutputs(fb);
                state_ = State::Idle;
                break;
            case State::Idle:
            case State::Acknowledged:
                clearCommandOutputs(fb);
                owner_->clearStatus();
                break;
            case State::Busy:
            case State::BusyReleased:
                setOutputs_(fb, true, false);
                break;
            case State::Finished:
                assignStatus_(fb);
                break;
            case State::FailedReleased:
                assignStatus_(fb);
                enter_(State::Idle);
                break;
            case State::DoneReleased:
                setOutputs_(fb, false, true);
                enter_(State::Idle);
                break;
        }
    }

    void assignStatus_(FB* fb) {
        setOutputs_(fb, false, !isError(status_));
        if (status_ < 0) {
            owner_->setStatus(status_);
        }
    }

    Internal::StatusContainer* owner_ = nullptr;
    Status status_ = 0;
    CommandState state_ = State::Initial;
    bool lastReset_ = false;
    bool pending_ = true;  // the outputs have yet to follow the state
};

}  // namespace ComponentPolicies
}  // namespace vorn
