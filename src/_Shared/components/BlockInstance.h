// What the instance structures of all blocks have in common: the status outputs and `Internal`.
#pragma once

#include <atomic>

#include "platform/Status.h"

namespace vorn {

template <class FB>
void copyDiagnostics(FB* fb) {
    fb->Info.Diag.StatusID.ID = static_cast<VnDataErrorEnum>(fb->StatusID);
    fb->Info.Diag.StatusID.Severity = severityOf(fb->StatusID);
    fb->Info.Diag.StatusID.Code = codeOf(fb->StatusID);
}

// Writes StatusID, Error and Info.Diag.
template <class FB>
void writeStatus(FB* fb, Status status) {
    fb->StatusID = status;
    fb->Error = isError(status);
    copyDiagnostics(fb);
}

// Clears Active and the status outputs.
template <class FB>
void clearOutputs(FB* fb) {
    fb->Active = false;
    writeStatus(fb, 0);
}

// The two `Internal` words of an instance, through which a factory in the background answers the
// driver. What was written before a word is set is seen by whoever reads that word, so the driver
// sets its waiting state before it posts, and the factory's answer is its last write.
template <class Component, class State>
class InternalWords {
public:
    template <class FB>
    explicit InternalWords(FB* fb) : words_(fb->Internal) {}

    Component* component() const { return reinterpret_cast<Component*>(load_(kComponent)); }
    void setComponent(Component* component) const {
        store_(kComponent, reinterpret_cast<uintptr_t>(component));
    }

    // Any value at all if the instance is damaged.
    State state() const { return static_cast<State>(load_(kState)); }
    void setState(State state) const { store_(kState, static_cast<uintptr_t>(state)); }

    // As in a fresh instance.
    void clear() const {
        store_(kComponent, 0);
        store_(kState, 0);
    }

private:
    static_assert(sizeof(State) == sizeof(uintptr_t));

    enum Word { kComponent, kState };

    uintptr_t load_(Word word) const {
        return std::atomic_ref(words_[word]).load(std::memory_order_acquire);
    }
    void store_(Word word, uintptr_t value) const {
        std::atomic_ref(words_[word]).store(value, std::memory_order_release);
    }

    uintptr_t* words_;
};

// The second `Internal` word of the blocks that runComponent() drives.
enum class DriverState : uintptr_t {
    Idle = 0,
    Creating = 1,    // the factory is posted
    Activating = 2,  // the component has yet to agree
    Running = 3,
    ShuttingDown = 4,  // until the recycler has finished
    Failed = 5,        // until Enable falls
};

}  // namespace vorn
