/*
 * Carries the library's data object calls to the current system's DataObjects. A call with a
 * record passes the checks of serve() and finds its result in the record's status; listing the
 * modules has no record and returns its status.
 */
#include "host/os/Call.h"
#include "platform/DataObjects.h"

using host::DataObjects;
using host::System;

namespace {

// The name is that of the calling function, by which a fault can be aimed at one kind of call.
template <class Record>
void serve(const char* name, Record* call, uint16_t (DataObjects::*operation)(Record&)) {
    if (System* system = host::acceptUnlessStruck(name, *call)) {
        call->status = (system->dataObjects().*operation)(*call);
    }
}

}  // namespace

void DatObjCreate(DataObjectCall* call) {
    // A call that was put off returns with the busy status, and by that status the repeated call
    // is let through.
    if (!host::putOff(*call)) {
        serve(__func__, call, &DataObjects::create);
    }
}

void DatObjInfo(DataObjectCall* call) {
    serve(__func__, call, &DataObjects::info);
}

void DatObjMove(DataObjectCall* call) {
    serve(__func__, call, &DataObjects::move);
}

void DatObjDelete(DataObjectCall* call) {
    serve(__func__, call, &DataObjects::remove);
}

void DatObjWrite(DataObjectWriteCall* call) {
    serve(__func__, call, &DataObjects::write);
}

uint16_t MO_list(uint16_t previous, uint16_t* index, ModuleListEntry* entry) {
    System* system = System::current();
    if (system == nullptr || system->faults().strikes(__func__)) {
        return vorn::Os::kDeviceFailure;
    }
    return system->dataObjects().next(previous, *index, *entry);
}
