#include "_Shared/services/Com.h"

#include "_Shared/startup/ExitList.h"

namespace vorn {

namespace {

struct FirstAnswer {
    IComService* com = getComService();
};

struct FirstFound {
    std::atomic<IComService*> com = nullptr;
};

}  // namespace

IComService* getComService() {
    KZ::IServiceRegistry* services = GetServiceRegistry();
    if (services == nullptr) {
        return nullptr;
    }
    return serviceCast<IComService>(services->getService(IComService::kName, kServiceVersion))
        .get();
}

IComService* vornCom::get() {
    return ProcessWide<FirstAnswer>::get().com;
}

IComService* vornCom::tryGet() {
    std::atomic<IComService*>& found = ProcessWide<FirstFound>::get().com;
    if (found == nullptr) {
        found = getComService();
    }
    return found;
}

}  // namespace vorn
