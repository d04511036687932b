// How a block follows background work: it polls a source, which the work changes through a token.
#pragma once

#include <atomic>

#include "platform/ComService.h"

namespace vorn {

enum class AsyncState : uint32_t { Idle = 0, Completed = 1, Failed = 2, Aborted = 3, Started = 4 };

// The payload of work that has none.
struct DummyStruct {};

template <class T>
class AsyncResultToken;

// Whoever sees a final state also sees the result and all else that the work has written.
template <class T = DummyStruct>
class AsyncResultSource {
public:
    virtual ~AsyncResultSource() = default;

    AsyncState state() const { return state_.load(std::memory_order_acquire); }

    bool isFinal() const {
        const AsyncState now = state();
        return now != AsyncState::Idle && now != AsyncState::Started;
    }

    // Meaningful once the state is final.
    Status result() const { return result_.load(std::memory_order_relaxed); }
    T& data() { return data_; }

    // Back to idle. A report that comes after this is lost.
    void reset() {
        data_ = T();
        result_.store(0, std::memory_order_relaxed);
        state_.store(AsyncState::Idle, std::memory_order_release);
    }

private:
    friend class AsyncResultToken<T>;

    bool start_() {
        AsyncState expected = AsyncState::Idle;
        return state_.compare_exchange_strong(expected, AsyncState::Started);
    }

    // The owner may delete source and token the moment it sees the final state.
    bool finish_(AsyncState outcome, Status result) {
        AsyncState expected = AsyncState::Started;
        if (state() != expected) {
            return false;
        }
        result_.store(result, std::memory_order_relaxed);
        return state_.compare_exchange_strong(expected, outcome);
    }

    std::atomic<AsyncState> state_ = AsyncState::Idle;
    std::atomic<Status> result_ = 0;
    T data_{};
};

template <class T = DummyStruct>
class AsyncResultToken : public IAsyncResult {
public:
    AsyncResultToken() = default;
    explicit AsyncResultToken(AsyncResultSource<T>& source) : source_(&source) {}

    bool started() override { return source_ != nullptr && source_->start_(); }
    bool failed(Status status) override { return finish_(AsyncState::Failed, status); }
    bool completed() override { return finish_(AsyncState::Completed, 0); }
    bool aborted() override { return finish_(AsyncState::Aborted, Code::kAborted); }

private:
    bool finish_(AsyncState outcome, Status result) {
        return source_ != nullptr && source_->finish_(outcome, result);
    }

    AsyncResultSource<T>* source_ = nullptr;
};

}  // namespace vorn
