#include "host/services/ComService.h"

#include "host/services/Handles.h"

namespace host {

using vorn::Status;
namespace Code = vorn::Code;

namespace {

// False when there is none left.
bool takeOne(std::atomic<unsigned>& count) {
    unsigned left = count;
    while (left > 0 && !count.compare_exchange_weak(left, left - 1)) {
    }
    return left > 0;
}

class SystemServices final : public KZ::IServiceRegistry {
public:
    Tevik::Pointer<KZ::IAbstractService> getService(const char* name, uint32_t version) override {
        ComService& com = ComService::instance();
        const bool found = name != nullptr && std::string_view(name) == ComService::kName &&
                           version == vorn::kServiceVersion && !com.isAbsent();
        return Tevik::Pointer<KZ::IAbstractService>(found ? &com : nullptr);
    }
};

}  // namespace

// Never destroyed: the library's static objects may outlast ours.
ComService& ComService::instance() {
    static auto* const service = new ComService;
    return *service;
}

void ComService::attach(Scheduler& scheduler) {
    absent_ = false;
    postsToRefuse_ = 0;
    requestsToRefuse_ = 0;
    emptyLinks_ = 0;
    scheduler_ = &scheduler;
}

void ComService::detach() {
    for (IService* service : services_.all()) {
        services_.remove(service);
    }
    listeners_.clear();
    scheduler_ = nullptr;
    absent_ = false;
}

void ComService::offer(IService& service) {
    link(service, false);
}

void ComService::withdraw(IService& service) {
    betweenCycles([&] {
        if (unlink(service)) {
            service.onUnregistration(nullptr);
        }
    });
}

void ComService::announceDeparture(KZ::IAbstractService& service) {
    betweenCycles([&] { references_.notify(&service); });
}

void ComService::forgetLibrary() {
    for (IService* service : services_.ofLibrary()) {
        services_.remove(service);
    }
    references_.clear();
    const std::scoped_lock guard(requestSection_);
    requests_.clear();
}

Status ComService::runFunction(vorn::IFunction* function, vorn::IAsyncResult* result, bool owns,
                               uint32_t /*reserved*/) {
    return post({.function = function, .result = result, .owned = owns, .repeats = false});
}

Status ComService::postJob(vorn::IFunction* function, vorn::IAsyncResult* result, bool owns,
                           uint32_t /*reserved*/) {
    return post({.function = function, .result = result, .owned = owns, .repeats = true});
}

Status ComService::registerService(const Tevik::Pointer<IService>& service, uint32_t /*reserved*/) {
    if (!service) {
        return Code::kNullPointer;
    }
    if (scheduler_ == nullptr) {
        return Code::kNoComService;
    }
    return link(*service, true) ? 0 : Code::kServiceNotRegistered;
}

Status ComService::unregisterService(const Tevik::Pointer<IService>& service) {
    if (!service) {
        return Code::kNullPointer;
    }
    return unlink(*service) ? 0 : Code::kServiceMissing;
}

Tevik::Pointer<KZ::IAbstractService> ComService::getService(const char* name, uint32_t version) {
    if (name == nullptr || version != vorn::kServiceVersion) {
        return nullptr;
    }
    return services_.find(name);
}

Status ComService::requestService(const char* name, uint32_t version,
                                  vorn::IServiceRef* reference) {
    if (name == nullptr || reference == nullptr) {
        return Code::kNullPointer;
    }
    if (version != vorn::kServiceVersion || takeOne(requestsToRefuse_)) {
        return Code::kServiceMissing;
    }
    {
        const std::scoped_lock guard(requestSection_);
        requests_.insert_or_assign(reference, Request{name, reference});
    }
    // No section here: the caller may hold the guard of a static that the cycle is waiting for.
    if (const auto service = services_.find(name)) {
        reference->assign(service.get());
    }
    return 0;
}

void ComService::removeServiceRef(vorn::IServiceCallback* callback) {
    references_.remove(callback);
    const std::scoped_lock guard(requestSection_);
    requests_.erase(callback);
}

void ComService::processIdle() {
    if (Scheduler* scheduler = scheduler_) {
        scheduler->runWaiting();
    }
}

Status ComService::post(const Job& job) {
    if (job.function == nullptr) {
        return Code::kNullPointer;
    }
    Scheduler* scheduler = scheduler_;
    if (scheduler == nullptr || takeOne(postsToRefuse_)) {
        job.dispose();
        return Code::kNoComService;
    }
    scheduler->post(job);
    return 0;
}

void ComService::betweenCycles(llvm::function_ref<void()> section) {
    if (Scheduler* scheduler = scheduler_) {
        scheduler->betweenCycles(section);
    } else {
        section();
    }
}

// False when the name is taken.
bool ComService::link(IService& service, bool ofLibrary) {
    bool linked = false;
    betweenCycles([&] {
        linked = !services_.find(service.getInstanceName());
        if (linked) {
            services_.add(service, ofLibrary);
            answerRequests(service);
            listeners_.notify(&service);
        }
    });
    return linked;
}

bool ComService::unlink(IService& service) {
    bool unlinked = false;
    betweenCycles([&] {
        unlinked = services_.remove(&service);
        if (unlinked) {
            references_.notify(&service);
        }
    });
    return unlinked;
}

void ComService::answerRequests(IService& service) {
    std::unique_lock guard(requestSection_);
    auto next = requests_.begin();
    while (next != requests_.end()) {
        vorn::IServiceRef* reference = next->second.reference;
        vorn::IServiceCallback* key = next->first;
        if (next->second.name == service.getInstanceName()) {
            guard.unlock();
            reference->assign(&service);
            guard.lock();
        }
        next = requests_.upper_bound(key);
    }
}

}  // namespace host

KZ::IServiceRegistry* GetServiceRegistry() {
    static auto* const services = new host::SystemServices;
    return services;
}

uint32_t VnComHandle() {
    host::ComService& com = host::ComService::instance();
    return com.isAbsent() ? 0 : host::handleOf(com);
}
