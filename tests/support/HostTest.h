#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/Controller.h"

namespace test {

// A fresh directory that goes with the object.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    ~TemporaryDirectory();

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Simulated time, a 10 ms task and a stepped background.
host::Options steppedOptions(const std::filesystem::path& directory);

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& content);

// Copies a directory, as a power cut leaves it to the next start: its files keep their times of
// change, by which the recorder tells older files from newer ones.
void copyDirectory(const std::filesystem::path& from, const std::filesystem::path& to);

// The names in a directory, sorted.
std::vector<std::string> filesIn(const std::filesystem::path& directory);

struct CommandResult {
    int exitCode;
    std::string output;  // with its errors
};

// Runs one of the build machine's tools through the shell.
CommandResult runCommand(const std::string& command);

// A stepped controller without a module, with the file device "Disk" in `files`.
class HostTest : public testing::Test {
protected:
    TemporaryDirectory directory;
    host::Controller controller{steppedOptions(directory.path())};
    std::filesystem::path files = controller.addFileDevice("Disk");
};

}  // namespace test
