/*
 * Gives the platform's file and directory functions their bodies by handing each call record to
 * the matching method of Files. Most go through serve, which may put the call off or fail it
 * before the method runs, and which stores the method's answer as the status. FileClose and a
 * DirReadEx that is not enabled need steps of their own.
 */
#include "host/os/Call.h"
#include "platform/Files.h"

using host::Files;
using host::System;

namespace {

// A call that is put off or not accepted never reaches Files. The callers pass __func__, so the
// name is that of the platform function, such as "FileOpen".
template <class Record>
void serve(const char* name, Record* call, uint16_t (Files::*operation)(Record&)) {
    if (host::putOff(*call)) {
        return;
    }
    if (System* system = host::acceptUnlessStruck(name, *call)) {
        call->status = (system->files().*operation)(*call);
    }
}

}  // namespace

void FileOpen(FileOpenCall* call) {
    serve(__func__, call, &Files::open);
}

void FileCreate(FileCreateCall* call) {
    serve(__func__, call, &Files::create);
}

void FileRead(FileReadCall* call) {
    serve(__func__, call, &Files::read);
}

void FileWrite(FileWriteCall* call) {
    serve(__func__, call, &Files::write);
}

void FileClose(HandleCall* call) {
    serve(__func__, call, &Files::close);
    System* system = System::current();
    // A close that was failed on purpose never reached Files and left the descriptor open.
    // setAside releases it but keeps the handle, so that a repeated FileClose still finds it.
    if (system != nullptr && call->status == vorn::Os::kDeviceFailure) {
        system->files().setAside(call->ident);
    }
}

void FileDelete(PathCall* call) {
    serve(__func__, call, &Files::remove);
}

void DevLink(DevLinkCall* call) {
    serve(__func__, call, &Files::link);
}

void DevUnlink(HandleCall* call) {
    serve(__func__, call, &Files::unlink);
}

void DirInfo(PathCall* call) {
    serve(__func__, call, &Files::checkFolder);
}

void DirCreate(PathCall* call) {
    serve(__func__, call, &Files::createFolder);
}

void DirDeleteEx(PathCall* call) {
    serve(__func__, call, &Files::removeFolder);
}

void DirOpen(DirOpenCall* call) {
    serve(__func__, call, &Files::openListing);
}

void DirReadEx(DirReadCall* call) {
    if (call->enable) {
        serve(__func__, call, &Files::readListing);
        return;
    }
    // Nobody repeats a call that is not enabled, so starting over is never busy.
    System* system = System::current();
    // This path goes round serve, so it has to ask for faults itself. Without a system the call
    // fails before anything is counted.
    call->status = system == nullptr || system->faults().strikes(__func__)
                       ? vorn::Os::kDeviceFailure
                       : system->files().restartListing(*call);
}

void DirClose(HandleCall* call) {
    serve(__func__, call, &Files::closeListing);
}
