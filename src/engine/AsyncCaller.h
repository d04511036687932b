// Calls of a service's member function, to be posted to the background. Each keeps its service
// alive, and fails its result if it is dropped without having run.
#pragma once

#include <utility>

#include "platform/ComService.h"

namespace vorn::AsyncCaller {

template <class Service>
class Call : public IFunction {
public:
    // Only a call that never ran still holds its result here; a null result is left out.
    ~Call() override {
        if (result_ != nullptr) {
            result_->failed(Code::kNoComService);
        }
    }

protected:
    Call(Service& service, IAsyncResult* result) : service_(&service), result_(result) {}

    // The result is handed over before the function runs, so from then on the service must
    // complete it and the destructor leaves it alone. The 0 returned says only that the call was
    // made; the outcome goes through the result.
    template <class Function, class... Arguments>
    Status invoke(Function function, Arguments&&... arguments) {
        (*service_.*function)(std::forward<Arguments>(arguments)...,
                              std::exchange(result_, nullptr));
        return 0;
    }

private:
    Tevik::Pointer<Service> service_;
    IAsyncResult* result_;
};

template <class Service>
class InstanceWithoutParamObj final : public Call<Service> {
public:
    using Function = void (Service::*)(IAsyncResult*);

    InstanceWithoutParamObj(Service& service, Function function, IAsyncResult* result)
        : Call<Service>(service, result), function_(function) {}

    Status execute() override { return this->invoke(function_); }

private:
    Function function_;
};

// Holds its own parameter, since the call may run after the poster's variables are gone. The
// service gets a reference to it that is good only as long as this call exists, so work that goes
// on longer needs a copy.
template <class Service, class Parameter>
class InstanceWithParamObj final : public Call<Service> {
public:
    using Function = void (Service::*)(const Parameter&, IAsyncResult*);

    InstanceWithParamObj(Service& service, Function function, Parameter parameter,
                         IAsyncResult* result)
        : Call<Service>(service, result), function_(function), parameter_(std::move(parameter)) {}

    Status execute() override { return this->invoke(function_, parameter_); }

private:
    Function function_;
    Parameter parameter_;
};

}  // namespace vorn::AsyncCaller
