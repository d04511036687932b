// The way to the communication service. It may be missing, and then so is every service behind it.
#pragma once

#include "platform/ComService.h"

namespace vorn {

// Asks the operating system.
IComService* getComService();

// Null unless `com` is there and has, under T's name, a service with T's interface.
template <class T>
Tevik::Pointer<T> serviceOf(IComService* com) {
    if (com == nullptr) {
        return nullptr;
    }
    return serviceCast<T>(com->getService(T::kName, kServiceVersion));
}

// What is remembered here is forgotten when the library exits.
struct vornCom {
    // Remembers the first answer, even if that is null.
    static IComService* get();

    // Looks again until there is an answer to remember.
    static IComService* tryGet();

    // Looks every time.
    static IComService* tryGetSafe() { return getComService(); }

    template <class T>
    static Tevik::Pointer<T> service() {
        return serviceOf<T>(get());
    }
};

}  // namespace vorn
