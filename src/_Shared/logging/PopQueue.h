#pragma once

#include <mutex>
#include <utility>

#include "platform/DiagnosticService.h"
#include "platform/Tasks.h"

namespace vorn {

// A queue of nodes that it does not own, for any context. Its last node stays in it.
class PopQueue {
public:
    explicit PopQueue(BaseNode& first) : head_(&first), tail_(&first) {}

    void push(BaseNode& node) {
        const std::scoped_lock lock(mutex_);
        node.next = nullptr;
        std::exchange(tail_, &node)->next = &node;
    }

    // Null when only the last node is left.
    BaseNode* pop() {
        const std::scoped_lock lock(mutex_);
        return head_ != tail_ ? dispose() : nullptr;
    }

    // Takes the last node too: for the owner that is done with the queue.
    BaseNode* dispose() { return head_ != nullptr ? std::exchange(head_, head_->next) : nullptr; }

private:
    KZ::Core::Mutex mutex_;
    BaseNode* head_;
    BaseNode* tail_;
};

}  // namespace vorn
