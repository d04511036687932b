#pragma once

#include "VnData.h"

namespace vorn::VnData {

// The edges of a block's input between two calls. Until it is bound, it has none.
class Command {
public:
    // An input that is TRUE already gives no rising edge.
    void assign(const BOOL* input) {
        input_ = input;
        update();
    }

    bool hasHighLevel() const { return input_ != nullptr && *input_ != 0; }
    bool hasPositive() const { return !previousLevel_ && hasHighLevel(); }
    bool hasNegative() const { return previousLevel_ && !hasHighLevel(); }

    // Once, at the end of each block call.
    void update() { previousLevel_ = hasHighLevel(); }

private:
    bool previousLevel_ = false;
    const BOOL* input_ = nullptr;
};

}  // namespace vorn::VnData
