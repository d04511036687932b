// Registries that a block has to itself, below that of its link. For the background.
#pragma once

#include "_Shared/logging/Log.h"
#include "platform/Registry.h"

namespace vorn::Internal {

// Makes a registry and registers it in `parent`. A failure is logged under `source`, leaves
// nothing behind and answers null. `forComponent` is passed to IRegistryFactory::createEx().
Tevik::Pointer<IRegistry> createChildRegistry(IRegistryFactory& factory, IRegistry& parent,
                                              const char* name, bool forComponent,
                                              Log::Source source);

// Has the child's parent, if it has one, let it go. A failure is logged under `source`.
void tryRemoveFromParent(const Tevik::Pointer<IRegistry>& child,
                         Log::Source source = "vorn.Component.Disable");

}  // namespace vorn::Internal
