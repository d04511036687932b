#pragma once

#include "platform/ComService.h"

namespace vorn::VnData {

// Tells the configuration services, at start-up, how to treat a recorder's configuration. A
// service that is missing is passed over.
struct ConfigInit {
    // Names the options behind the three keys that select one.
    static void defineSelectorRules(IComService* com);

    // Has the two passwords stored encrypted, provided that the controller has the key.
    static void defineSecureProperties(IComService* com);
};

}  // namespace vorn::VnData
