#pragma once

#include <atomic>
#include <map>
#include <string>

#include "host/services/CallbackList.h"
#include "host/services/Scheduler.h"
#include "host/services/ServiceList.h"
#include "platform/ComService.h"
#include "platform/ServiceBase.h"

namespace host {

// The communication service. The library keeps its address for good, so there is one for the whole
// process, and the library's weak references and requests carry over from one controller to the
// next. Without a controller it refuses work and has no services.
class ComService final : public vorn::ServiceBase<vorn::IComService> {
public:
    static ComService& instance();

    // A controller begins and ends.
    void attach(Scheduler& scheduler);
    void detach();

    // Makes a service of the controller known, and takes it away, with all notices.
    void offer(vorn::IService& service);
    void withdraw(vorn::IService& service);

    // Tells the weak references that a service goes away.
    void announceDeparture(KZ::IAbstractService& service);

    // The listener is offered this service's services, as they come.
    void addListener(vorn::IServiceCallback* listener) { listeners_.add(listener); }
    void removeListener(vorn::IServiceCallback* listener) { listeners_.remove(listener); }
    const ServiceList& services() const { return services_; }

    // Drops, untouched, all that a library has left behind.
    void forgetLibrary();

    // Faults, until the controller ends. While absent, the operating system does not know this
    // service. The next `count` posts or requests are refused.
    void setAbsent(bool absent) { absent_ = absent; }
    bool isAbsent() const { return absent_; }
    void refusePosts(unsigned count) { postsToRefuse_ = count; }
    void refuseRequests(unsigned count) { requestsToRefuse_ = count; }

    // How often this controller has been told of an empty link.
    unsigned emptyLinks() const { return emptyLinks_; }

    vorn::Status runFunction(vorn::IFunction* function, vorn::IAsyncResult* result, bool owns,
                             uint32_t reserved) override;
    vorn::Status postJob(vorn::IFunction* function, vorn::IAsyncResult* result, bool owns,
                         uint32_t reserved) override;
    vorn::Status registerService(const Tevik::Pointer<IService>& service,
                                 uint32_t reserved) override;
    vorn::Status unregisterService(const Tevik::Pointer<IService>& service) override;
    Tevik::Pointer<KZ::IAbstractService> getService(const char* name, uint32_t version) override;
    vorn::Status requestService(const char* name, uint32_t version,
                                vorn::IServiceRef* reference) override;
    void onEmptyLink(uint32_t /*handle*/) override { ++emptyLinks_; }
    void addServiceRef(vorn::IServiceCallback* callback) override { references_.add(callback); }
    void removeServiceRef(vorn::IServiceCallback* callback) override;
    void processIdle() override;
    int32_t remove() override { return refCount(); }

private:
    struct Request {
        std::string name;
        vorn::IServiceRef* reference;
    };

    ComService() : ServiceBase(kName) {}

    vorn::Status post(const Job& job);
    void betweenCycles(llvm::function_ref<void()> section);
    bool link(IService& service, bool ofLibrary);
    bool unlink(IService& service);
    void answerRequests(IService& service);

    std::atomic<Scheduler*> scheduler_ = nullptr;
    ServiceList services_;
    CallbackList listeners_;
    CallbackList references_;

    // A request stands until it is withdrawn, and is answered whenever its service appears.
    CriticalSection requestSection_;
    std::map<vorn::IServiceCallback*, Request> requests_;

    std::atomic<bool> absent_ = false;
    std::atomic<unsigned> postsToRefuse_ = 0;
    std::atomic<unsigned> requestsToRefuse_ = 0;
    std::atomic<unsigned> emptyLinks_ = 0;
};

}  // namespace host
