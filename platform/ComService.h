// The communication service: background work, and services by name.
#pragma once

#include "platform/Service.h"

// Controller: the communication service's handle, for serviceCast; 0 when there is none. The
// faceplate answers find the faceplate service through it.
OS_CALL uint32_t VnComHandle();

namespace vorn {

// Library: a piece of background work, handed to runFunction() and postJob().
class IFunction {
public:
    virtual ~IFunction() = default;

    // 0 when done, Code::kCallAgain for another turn, or the failure.
    virtual Status execute() = 0;
};

// Library: where background work reports its progress, handed over with the work. Each answers
// whether it changed the state.
class IAsyncResult {
public:
    virtual ~IAsyncResult() = default;
    virtual bool started() = 0;
    virtual bool failed(Status status) = 0;
    virtual bool completed() = 0;
    virtual bool aborted() = 0;
};

// Controller, required: without it the library starts but registers nothing, and every block shows
// vnDATA_ERR_ACTIVATION.
//
// Work runs in the order posted, one piece at a time, beside the cyclic task. The final report to
// `result` (which may be null) is the last that the service does with a piece of work. Posting
// answers a negative status when refused; an owned function is deleted then too.
class IComService : public IService {
public:
    static constexpr KZ::IfIdentifierType id_{kServiceVersion, 0x16816CEC};
    static constexpr const char* kName = "vorn.Com";

    // Executes the function once.
    virtual Status runFunction(IFunction* function, IAsyncResult* result, bool owns,
                               uint32_t reserved) = 0;

    // Executes the function until it answers anything but Code::kCallAgain.
    virtual Status postJob(IFunction* function, IAsyncResult* result, bool owns,
                           uint32_t reserved) = 0;

    virtual Status registerService(const Tevik::Pointer<IService>& service, uint32_t reserved) = 0;
    virtual Status unregisterService(const Tevik::Pointer<IService>& service) = 0;
    virtual Tevik::Pointer<KZ::IAbstractService> getService(const char* name, uint32_t version) = 0;

    // Assigns the service to `reference`, at once or when it appears.
    virtual Status requestService(const char* name, uint32_t version, IServiceRef* reference) = 0;

    virtual void onEmptyLink(uint32_t handle) = 0;

    // The callback is told of every service that goes away. Removing it also withdraws its
    // requests, and does no harm when it was never added.
    virtual void addServiceRef(IServiceCallback* callback) = 0;
    virtual void removeServiceRef(IServiceCallback* callback) = 0;

    // Runs the other pending work now; for the background only.
    virtual void processIdle() = 0;
};

// Controller, optional: a block's recycler has the pending events processed before it lets its
// registry go; without it, only the other pending work is run first.
class IEventService : public IService {
public:
    static constexpr KZ::IfIdentifierType id_{kServiceVersion, 0xC99976AB};
    static constexpr const char* kName = "vorn.Com.Event";

    virtual void processEvents() = 0;
};

// Controller, optional: keeps account of the libraries that are started, and of their versions.
// Without it the library writes no version record and registers itself nowhere.
class ITechnologyPackageService : public IService {
public:
    static constexpr KZ::IfIdentifierType id_{kServiceVersion, 0x77E7B3BD};
    static constexpr const char* kName = "vorn.TechnologyPackage";

    virtual Status writeVersion(const char* package, const char* version, Status eventId,
                                const char* logbook) = 0;
    virtual Status registerLibrary(const char* package, const char* library,
                                   const char* version) = 0;
    virtual Status unregisterLibrary(const char* library) = 0;
};

}  // namespace vorn
