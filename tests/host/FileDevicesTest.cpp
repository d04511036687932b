#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "tests/host/SystemTest.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using namespace vorn::Os;
using host::Faults;
using testing::ElementsAre;

class FileDevicesTest : public SystemTest {
protected:
    static uint32_t create(const std::string& name) {
        const auto created = call(FileCreate, {"Disk", name.c_str()});
        EXPECT_EQ(created.status, 0) << name;
        return created.ident;
    }

    static uint16_t write(uint32_t ident, uint32_t offset, const std::string& text) {
        return call(FileWrite, {ident, offset, text.data(), static_cast<uint32_t>(text.size())})
            .status;
    }

    static std::vector<std::string> readListing(uint32_t ident) {
        std::vector<std::string> names;
        DirEntry entry{};
        while (call(DirReadEx, {ident, &entry, sizeof entry}).status == 0) {
            names.emplace_back(entry.name);
        }
        return names;
    }

    // The kernel writes the bytes up to the limit, and sends a signal for the rest.
    static void limitFileLength(rlim_t length, sighandler_t handler) {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = std::min(length, limit.rlim_max);
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, handler);
    }

    static size_t openDescriptors() { return filesIn("/proc/self/fd").size(); }

    fs::path disk = system->files().addDevice("Disk", "files");
};

TEST_F(FileDevicesTest, AFileIsWrittenAndReadAndNeverTruncatedByCreating) {
    const uint32_t file = create("a.txt");
    EXPECT_EQ(write(file, 0, "hello "), 0);
    EXPECT_EQ(write(file, 6, "world"), 0);
    EXPECT_EQ(write(file, UINT32_MAX, "beyond"), kDeviceFailure);
    EXPECT_EQ(call(FileClose, {file}).status, 0);
    EXPECT_EQ(write(file, 0, "closed"), kDeviceFailure);
    EXPECT_EQ(call(FileCreate, {"Disk", "a.txt"}).status, kFileExists);

    const auto opened = call(FileOpen, {"dISK", "a.txt", kReadAndWrite});
    EXPECT_EQ(opened.length, 11U);
    char text[6] = {};
    EXPECT_EQ(call(FileRead, {opened.ident, 6, text, 5}).status, 0);
    EXPECT_STREQ(text, "world");
    EXPECT_EQ(call(FileRead, {opened.ident, 7, text, 5}).status, kDeviceFailure);

    EXPECT_EQ(call(FileDelete, {"Disk", "a.txt"}).status, 0);
    EXPECT_EQ(call(FileOpen, {"Disk", "a.txt"}).status, kFileNotFound);
}

TEST_F(FileDevicesTest, ADeviceThatIsUnknownOrGoneSaysSo) {
    fs::remove(disk);
    for (const char* device : {"Disk", "Other", "", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(call(FileCreate, {device, "a"}).status, kUnknownDevice);
        EXPECT_EQ(call(DirInfo, {device}).status, kUnknownDevice);
    }
}

TEST_F(FileDevicesTest, ANameCannotLeaveItsDevice) {
    const fs::path outside = directory.path() / "outside";
    fs::create_directory(outside);
    writeFile(outside / "kept", "secret");
    fs::create_directory_symlink(outside, disk / "folder");
    fs::create_symlink(outside / "kept", disk / "file");
    fs::create_symlink(outside / "new", disk / "dangling");
    mkfifo((disk / "pipe").c_str(), 0600);

    for (const fs::path& way : {fs::path("../outside"), outside, fs::path("folder")}) {
        SCOPED_TRACE(way);
        EXPECT_EQ(call(FileOpen, {"Disk", (way / "kept").c_str()}).status, kInvalidPath);
        EXPECT_EQ(call(FileDelete, {"Disk", (way / "kept").c_str()}).status, kInvalidPath);
        EXPECT_EQ(call(FileCreate, {"Disk", (way / "new").c_str()}).status, kInvalidPath);
        EXPECT_EQ(call(DirCreate, {"Disk", (way / "new").c_str()}).status, kInvalidPath);
        EXPECT_EQ(call(DirOpen, {"Disk", way.c_str()}).status, kInvalidPath);
        EXPECT_EQ(call(DirDeleteEx, {"Disk", way.c_str()}).status, kInvalidPath);
        EXPECT_FALSE(system->files().content(way / "kept"));
    }
    for (const char* name : {"file", "dangling", "pipe", "", ".", "..", "./"}) {
        EXPECT_EQ(call(FileOpen, {"Disk", name}).status, kInvalidPath) << name;
        EXPECT_NE(call(FileCreate, {"Disk", name}).status, 0) << name;
        EXPECT_EQ(call(DirDeleteEx, {"Disk", name}).status, kInvalidPath) << name;
    }
    EXPECT_THAT(filesIn(outside), ElementsAre("kept"));
}

TEST_F(FileDevicesTest, ADeviceIsAFolderOfItsOwnBelowTheDirectory) {
    for (const char* folder : {"..", "a/../..", "/", "", ".", "./", "system", "./system/objects"}) {
        EXPECT_THROW(system->files().addDevice("Bad", folder), std::runtime_error) << folder;
        EXPECT_EQ(call(DevLink, {"Bad", folder}).status, kInvalidPath) << folder;
    }
    EXPECT_NE(call(DevLink, {"disk", "other"}).status, 0);

    const uint32_t link = call(DevLink, {"Stick", "stick"}).ident;
    EXPECT_EQ(call(FileCreate, {"Stick", "a"}).status, 0);
    EXPECT_TRUE(fs::exists(directory.path() / "stick/a"));
    EXPECT_EQ(call(DevUnlink, {link}).status, 0);
    EXPECT_NE(call(DevUnlink, {0}).status, 0);
    EXPECT_EQ(call(DirInfo, {"Stick"}).status, kUnknownDevice);
    EXPECT_EQ(call(DirInfo, {"Disk"}).status, 0);
}

TEST_F(FileDevicesTest, AFolderIsMadeOnceAndRemovedWithItsContent) {
    EXPECT_EQ(call(FileCreate, {"Disk", "logs/a"}).status, kFolderNotFound);
    EXPECT_EQ(call(DirCreate, {"Disk", "logs"}).status, 0);
    EXPECT_EQ(call(DirCreate, {"Disk", "logs"}).status, kFolderExists);
    create("logs/a");
    EXPECT_EQ(call(DirDeleteEx, {"Disk", "logs"}).status, 0);
    EXPECT_EQ(call(DirDeleteEx, {"Disk", "logs"}).status, kFolderNotFound);
}

TEST_F(FileDevicesTest, AListingIsNewestFirstAsOfItsStart) {
    const uint32_t first = create("m");
    std::vector<std::string> newestFirst;
    for (int i = 0; i < 50; ++i) {
        newestFirst.insert(newestFirst.begin(), std::to_string(i * 37 % 50));
        create(newestFirst.front());
    }
    write(first, 0, "changed");
    newestFirst.insert(newestFirst.begin(), "m");

    const uint32_t listing = call(DirOpen, {"Disk", "."}).ident;
    create("late");
    EXPECT_EQ(readListing(listing), newestFirst);

    DirReadCall startOver{listing};
    DirReadEx(&startOver);
    newestFirst.insert(newestFirst.begin(), "late");
    EXPECT_EQ(readListing(listing), newestFirst);
    EXPECT_EQ(call(DirClose, {listing}).status, 0);
    EXPECT_NE(call(DirClose, {listing}).status, 0);
}

TEST_F(FileDevicesTest, AWriteThatRunsOutOfRoomLeavesTheLength) {
    const uint32_t file = create("a");
    write(file, 0, "whole");
    limitFileLength(4096, SIG_IGN);
    const uint16_t status = write(file, 5, std::string(10'000, 'x'));
    limitFileLength(RLIM_INFINITY, SIG_DFL);
    EXPECT_EQ(status, kDeviceFailure);
    EXPECT_EQ(readFile(disk / "a"), "whole");
}

TEST_F(FileDevicesTest, AWriteThatAKillCutsShortIsUndoneAtTheNextStart) {
    const uint32_t file = create("a");
    write(file, 0, "whole");
    const auto dieWhileWriting = [&] {
        limitFileLength(4096, [](int) { raise(SIGKILL); });
        write(file, 5, std::string(10'000, 'x'));
    };
    ASSERT_EXIT(dieWhileWriting(), testing::KilledBySignal(SIGKILL), "");
    ASSERT_EQ(fs::file_size(disk / "a"), 4096U);
    restart();
    EXPECT_EQ(readFile(disk / "a"), "whole");

    system->files().addDevice("Disk", "files");
    write(call(FileOpen, {"Disk", "a", kReadAndWrite}).ident, 5, " again");
    restart();
    EXPECT_EQ(readFile(disk / "a"), "whole again");
}

TEST_F(FileDevicesTest, AFailedCloseKeepsTheHandleButNoDescriptor) {
    const size_t before = openDescriptors();
    const uint32_t file = create("a");
    system->faults().failCallsNamed("FileClose");
    EXPECT_EQ(call(FileClose, {file}).status, kDeviceFailure);
    EXPECT_EQ(openDescriptors(), before);

    EXPECT_EQ(write(file, 0, "still open"), 0);
    EXPECT_EQ(call(FileClose, {file}).status, 0);
    EXPECT_EQ(system->files().openHandles(), 0U);

    create("left open");
    restart();
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(FileDevicesTest, ACallThatIsBusyOrStruckHasNoEffect) {
    system->faults().answerBusyFirst(true);
    system->faults().failCall(1);
    FileCreateCall creation{.device = "Disk", .file = "a", .enable = true};
    for (const uint16_t status : {kBusy, kDeviceFailure, kBusy, uint16_t{0}}) {
        EXPECT_FALSE(fs::exists(disk / "a"));
        FileCreate(&creation);
        EXPECT_EQ(creation.status, status);
    }
    EXPECT_EQ(system->faults().calls(), 2U);
}

TEST_F(FileDevicesTest, AHookMayRunCyclesAndCallsInTheMiddleOfACall) {
    std::vector<std::string> seen;
    system->faults().beforeCall([&](const char* name) {
        seen.emplace_back(name);
        system->beginCycle();
        EXPECT_EQ(call(FileOpen, {"Disk", "a"}).status, kFileNotFound);
        system->endCycle();
        system->faults().failCall(1, Faults::Once);
        system->faults().beforeCall(nullptr);
    });
    EXPECT_EQ(call(FileCreate, {"Disk", "a"}).status, kDeviceFailure);
    create("a");
    EXPECT_THAT(seen, ElementsAre("FileCreate"));
    EXPECT_EQ(clock_ms(), 10U);
}

TEST_F(FileDevicesTest, ContentIsFoundOnANamedDeviceOrOnAny) {
    host::Files& files = system->files();
    writeFile(files.addDevice("Icons", "icons") / "logo.png", "picture");
    EXPECT_EQ(files.content("icons:logo.png"), "picture");
    EXPECT_EQ(files.content("logo.png"), "picture");
    EXPECT_FALSE(files.content("Disk:logo.png"));
    EXPECT_FALSE(files.content(""));
}

}  // namespace
}  // namespace test
