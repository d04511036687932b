// The two answers of a faceplate, for any block that is described.
#pragma once

#include "blocks/BlockDescriptions.h"
#include "platform/FaceplateService.h"

namespace vorn {

// The block's members, then every type that they use.
void describeBlock(const Iec::Block& block, IFaceplateService& service, IDataWriter* response);

// The values of an instance and of the structures that it refers to. Secrets show as empty texts.
void reportValues(const Iec::Block& block, IFaceplateService& service, IDataWriter* response,
                  uintptr_t instance);

}  // namespace vorn
