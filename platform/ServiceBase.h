// Both sides build their services on this: it is header code, and no interface of its own.
#pragma once

#include <atomic>
#include <string>
#include <utility>

#include "platform/Registry.h"

namespace vorn {

// What every service with the interface I has: a name, a count and the registry it is in.
template <class I>
class ServiceBase : public I {
public:
    explicit ServiceBase(std::string instanceName) : instanceName_(std::move(instanceName)) {}
    ServiceBase(const ServiceBase&) = delete;
    ServiceBase& operator=(const ServiceBase&) = delete;

    int32_t acquire() override { return ++refCount_; }
    int32_t release() override { return --refCount_; }
    uint32_t getClassification() const override { return kServiceVersion; }
    const char* getInstanceName() const override { return instanceName_.c_str(); }

    bool hasInterface(const KZ::IfIdentifierType& id) const override {
        return id == I::id_ || id == IService::id_;
    }

    void dumpInfo(IDataWriter& writer) override {
        beginBaseInfo(writer, "RefCount");
        writer.endNode();
    }

    int32_t remove() override {
        const int32_t count = refCount_;
        if (count <= 0) {
            delete this;
        }
        return count;
    }

    void onRegistration(IRegistry* registry) override {
        registry_ = Tevik::Pointer<IRegistry>(registry);
    }
    void onUnregistration(IRegistry* /*registry*/) override { registry_ = nullptr; }

protected:
    IRegistry* registry() const { return registry_.get(); }
    int32_t refCount() const { return refCount_; }

    // Leaves the node open.
    void beginBaseInfo(IDataWriter& writer, const char* countKey) const {
        writer.beginNode("BaseInfo");
        writer.writeString("Name", getInstanceName());
        writer.writeUnsigned("Classification", getClassification());
        writer.writeUnsigned("UID", reinterpret_cast<uintptr_t>(this));
        writer.writeSigned(countKey, refCount_);
    }

private:
    Tevik::Pointer<IRegistry> registry_;
    std::string instanceName_;
    std::atomic<int32_t> refCount_ = 0;
};

}  // namespace vorn
