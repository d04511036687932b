/*
 * Gives the tests a throw-away directory, options for a stepped controller, whole-file access,
 * directory copies and a way to run shell commands. A lacking temporary directory or shell pipe
 * throws, whereas the destructor ignores its errors.
 */
#include "tests/support/HostTest.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {

namespace fs = std::filesystem;

TemporaryDirectory::TemporaryDirectory() {
    // The host syncs every file that it closes, which costs nothing in memory.
    for (const fs::path& parent : {fs::path("/dev/shm"), fs::temp_directory_path()}) {
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, which then
        // holds the real path.
        std::string name = parent / "vndata-XXXXXX";
        if (mkdtemp(name.data()) != nullptr) {
            path_ = name;
            return;
        }
    }
    throw std::runtime_error("no temporary directory");
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;
    // The overload with an error code reports a failed removal there instead of throwing out of
    // the destructor.
    fs::remove_all(path_, ignored);
}

host::Options steppedOptions(const fs::path& directory) {
    return {.directory = directory,
            .time = host::Time::Simulated,
            .background = host::Background::Stepped};
}

// A file that cannot be opened reads as an empty string, without an error.
std::string readFile(const fs::path& path) {
    std::ostringstream content;
    content << std::ifstream(path, std::ios::binary).rdbuf();
    return content.str();
}

void writeFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

void copyDirectory(const fs::path& from, const fs::path& to) {
    fs::copy(from, to, fs::copy_options::recursive);
    // The copy gives its files new times of change, so a second pass carries over the old ones.
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        if (entry.is_regular_file()) {
            fs::last_write_time(to / fs::relative(entry.path(), from), entry.last_write_time());
        }
    }
}

std::vector<std::string> filesIn(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename());
    }
    // The iterator promises no order.
    std::sort(names.begin(), names.end());
    return names;
}

CommandResult runCommand(const std::string& command) {
    // Under the emulator the library path is the target's, and of no use to the machine's tools.
    FILE* pipe = popen(("unset LD_LIBRARY_PATH; exec 2>&1; " + command).c_str(), "r");
    if (pipe == nullptr) {
        throw std::runtime_error("cannot run " + command);
    }
    std::string output;
    char piece[4096];
    while (const size_t length = fread(piece, 1, sizeof piece, pipe)) {
        output.append(piece, length);
    }
    const int status = pclose(pipe);
    // A command that a signal ended has no exit code and gives -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace test
