#pragma once

#include <gmock/gmock.h>

#include <atomic>
#include <functional>

#include "host/services/ComService.h"
#include "host/services/Services.h"
#include "tests/support/HostTest.h"

namespace test {

using Names = std::vector<std::string>;

struct Function : vorn::IFunction {
    explicit Function(std::function<vorn::Status()> body, std::function<void()> onDelete = {})
        : body(std::move(body)), onDelete(std::move(onDelete)) {}
    ~Function() override {
        if (onDelete) {
            onDelete();
        }
    }
    vorn::Status execute() override { return body(); }

    std::function<vorn::Status()> body;
    std::function<void()> onDelete;
};

// Writes down the names of the services that it hears of.
struct Listener : vorn::IServiceRef {
    Listener() = default;
    Listener(const Listener&) = delete;
    ~Listener() override { host::ComService::instance().removeServiceRef(this); }

    void onService(KZ::IAbstractService* service) override {
        heard.emplace_back(service->getInstanceName());
        if (onNotice) {
            onNotice();
        }
    }
    void assign(KZ::IAbstractService* service) override { assigned.push_back(service); }

    Names heard;
    std::vector<KZ::IAbstractService*> assigned;
    std::function<void()> onNotice;
};

// Reaches the services the way a library does.
class ServicesTest : public HostTest {
protected:
    template <class I>
    Tevik::Pointer<I> find(const char* name = I::kName) {
        return vorn::serviceCast<I>(com.getService(name, vorn::kServiceVersion));
    }

    Tevik::Pointer<vorn::IRegistry> registryOf(const std::string& link) {
        return vorn::serviceCast<vorn::IRegistry>(controller.link(link).Internal[0]);
    }

    std::string journal() {
        controller.finishBackground();
        return readFile(directory.path() / "events.log");
    }

    host::Services& services = controller.services();
    host::ComService& com = services.com();
};

}  // namespace test
