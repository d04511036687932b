#pragma once

#include <atomic>

#include "_Shared/services/Com.h"

namespace vorn {

namespace Internal {

// Withdraws a reference from the communication service's notices.
struct StdUnregister {
    static void unregister(IServiceCallback* reference) {
        if (IComService* com = vornCom::get()) {
            com->removeServiceRef(reference);
        }
    }
};

}  // namespace Internal

// Refers to a service without keeping it alive, and empties itself when the service goes away.
// Either context may read it; what it gives stays valid for the rest of the block call or job.
template <class I, class Unregister = Internal::StdUnregister>
class WeakServiceRef : public IServiceRef {
public:
    WeakServiceRef() = default;
    WeakServiceRef(const WeakServiceRef&) = delete;
    WeakServiceRef& operator=(const WeakServiceRef&) = delete;
    ~WeakServiceRef() override { Unregister::unregister(this); }

    void onService(KZ::IAbstractService* leaving) override {
        if (leaving == get()) {
            hold_(nullptr);
        }
    }

    // A service without the interface I empties the reference, as null does.
    void assign(KZ::IAbstractService* service) override {
        if (service == get()) {
            return;
        }
        if (service == nullptr) {
            hold_(nullptr);
            return;
        }
        listen_();
        hold_(service->hasInterface(I::id_) && isAlive_(*service) ? static_cast<I*>(service)
                                                                  : nullptr);
    }

    I* get() const { return service_.load(std::memory_order_acquire); }
    Tevik::Pointer<I> lock() const { return Tevik::Pointer<I>(get()); }

private:
    static bool isAlive_(KZ::IAbstractService& service) {
        const int32_t count = service.acquire();
        service.release();
        return count > 0;
    }

    void hold_(I* service) { service_.store(service, std::memory_order_release); }

    void listen_() {
        IComService* com = vornCom::get();
        if (com != nullptr && !std::exchange(listening_, true)) {
            com->addServiceRef(this);
        }
    }

    std::atomic<I*> service_ = nullptr;
    bool listening_ = false;
};

}  // namespace vorn
