#pragma once

#include <llvm/ADT/STLFunctionalExtras.h>

#include <filesystem>
#include <memory>
#include <string>

#include "VnData.h"
#include "host/Options.h"
#include "host/os/PvType.h"

namespace host {

class Module;
class Services;
class System;

// A small controller for Linux. A process has one at a time. The thread that makes it is its
// cyclic task, and is the one to call it. Setting up throws std::runtime_error with a line for the
// user.
class Controller {
public:
    explicit Controller(const Options& options);

    // Unloads the module. Disable the blocks first, and cycle until none is active.
    ~Controller();

    // Loads the module and starts it.
    void load(const std::filesystem::path& module);
    void unload();

    // The link of that name, made at the first call.
    VnComIdentType link(const std::string& name);

    // Makes `folder`, below the controller's directory, a file device, and answers its path.
    std::filesystem::path addFileDevice(const std::string& name,
                                        const std::string& folder = "files");

    // Makes a variable known by name for as long as the controller lives.
    void declare(const std::string& name, void* variable, const PvType& type);

    // Runs `program` as one cycle of the task.
    void cycle(llvm::function_ref<void()> program);

    // Returns when the background has nothing left to do but jobs that keep asking for another
    // turn. A stepped background is run by this call.
    void finishBackground();

    // Asks a block's faceplate, as a web page would, and answers in JSON. Without a query the
    // request has none.
    std::string faceplate(const std::string& instanceName, const char* query);

    // For tests and tools: what lies behind the operating system's calls and the services.
    System& system();
    Services& services();

    // The loaded module; throws std::logic_error when there is none.
    Module& module();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace host
