/*
 * Exercises a buffered file against a simulated disk and compares what the calls answer with what
 * reaches the disk. The fixture's buffer holds 4 bytes, so that short texts are enough to have
 * data collected, flushed or written directly. Faults are injected into the host's file calls, and
 * error() is checked for what stays recorded after them. The device that gives access to a folder
 * is tested last.
 */
#include "_Shared/files/File.h"

#include "_Shared/files/FileDevice.h"
#include "tests/_Shared/FrameworkTest.h"

namespace vorn {
namespace {

constexpr Status kDeviceFailure = fromOsStatus(Os::kDeviceFailure);

class FileTest : public test::HostTest {
protected:
    FileTest() { faults.answerBusyFirst(true); }

    Status write(std::string_view text) { return file.write(text.data(), text.size()); }
    std::string onDisk() { return test::readFile(files / "a"); }

    // Takes every way to the disk, and leaves it to close() to tell of a failed write.
    Status writeAll() {
        if (const Status status = file.create("a", "Disk", true); status != 0) {
            return status;
        }
        for (const char* piece : {"123", "456", "789abcdef", "gh"}) {
            // 123 is collected, 456 no longer fits beside it, 789abcdef is larger than the buffer,
            // and gh is left for close().
            write(piece);
        }
        return file.close();
    }

    host::Faults& faults = controller.system().faults();
    File file{4};
};

TEST_F(FileTest, SmallWritesCollectAndLargeOnesGoStraightThrough) {
    ASSERT_EQ(file.open("a", "Disk", false), 0);
    write("12");
    write("34");
    EXPECT_EQ(onDisk(), "");
    // 12 and 34 fill the buffer exactly, and the fifth byte forces them out. The next text is
    // larger than the buffer, so 5 goes first and the text follows directly, which keeps the
    // order.
    write("5");
    EXPECT_EQ(onDisk(), "1234");
    write("6789a");
    EXPECT_EQ(onDisk(), "123456789a");
    write("b");
    EXPECT_EQ(file.writeOffset("X", 1, 1), 0);
    EXPECT_EQ(file.size(), 11U);
    EXPECT_EQ(file.close(), 0);
    EXPECT_EQ(onDisk(), "1X3456789ab");
}

TEST_F(FileTest, OnlyOverwritingLosesAnExistingFile) {
    EXPECT_EQ(file.open("a", "Disk", true), fromOsStatus(Os::kFileNotFound));
    EXPECT_EQ(file.error(), fromOsStatus(Os::kFileNotFound));
    EXPECT_EQ(File(0, "a", "Disk").write("1", 1), 0);
    EXPECT_EQ(File(8, "a", "Disk").write("2", 1), 0);
    EXPECT_EQ(file.create("a", "Disk", false), 0);
    write("3");
    // Opening b closes a, and with that writes the 3 that was waiting in the buffer.
    EXPECT_EQ(file.open("b", "Disk", false), 0);
    EXPECT_EQ(onDisk(), "123");
    EXPECT_EQ(file.create("a", "Disk", true), 0);
    EXPECT_EQ(onDisk(), "");
    EXPECT_EQ(file.remove("b", "Disk"), 0);
    EXPECT_THAT(test::filesIn(files), testing::ElementsAre("a"));
}

TEST_F(FileTest, ReadingSpansTheDiskAndTheBuffer) {
    file.open("a", "Disk", false);
    EXPECT_EQ(file.content(), nullptr);
    write("12345");
    EXPECT_EQ(std::string(file.content(), 5), "12345");
    write("678");
    EXPECT_EQ(std::string(file.content(), 8), "12345678");
    EXPECT_EQ(std::string(file.contentOwn().get(), 8), "12345678");

    char text[] = "##########";
    EXPECT_EQ(file.readFromOffset(text, 3, 3), 0);
    // The first read takes 456 from offset 3, and this one goes on behind it with 78, the two
    // bytes left. A read past the end succeeds too and leaves the text as it is.
    EXPECT_EQ(file.read(text + 3, 7), 0);
    EXPECT_EQ(file.readFromOffset(text, 9, UINT32_MAX), 0);
    EXPECT_STREQ(text, "45678#####");
}

TEST_F(FileTest, ContentThatCannotBeReadIsNotHandedOut) {
    test::writeFile(files / "a", "12345");
    file.open("a", "Disk", true);
    faults.failCallsNamed("FileRead", 0, host::Faults::ForGood);
    EXPECT_EQ(file.content(), nullptr);
    EXPECT_EQ(file.contentOwn(), nullptr);
    EXPECT_EQ(file.error(), kDeviceFailure);
}

TEST_F(FileTest, MisuseIsRefused) {
    char byte = 0;
    EXPECT_EQ(write("1"), Code::kNoFileOpen);
    EXPECT_EQ(file.writeOffset(&byte, 0, 1), Code::kNoFileOpen);
    EXPECT_EQ(file.read(&byte, 1), Code::kNoFileOpen);
    EXPECT_EQ(file.close(), Code::kNoFileOpen);
    file.open("a", "Disk", false);
    EXPECT_EQ(file.write(nullptr, 1), Code::kNullData);
    // A refused null is no failed write, so close() has nothing to report.
    EXPECT_EQ(file.close(), 0);
}

TEST_F(FileTest, AGapIsReportedAlthoughLaterWritesSucceed) {
    file.open("a", "Disk", false);
    write("123");
    faults.failCall(1);
    EXPECT_EQ(write("456"), kDeviceFailure);
    EXPECT_EQ(write("789"), 0);
    EXPECT_EQ(file.error(), kDeviceFailure);
    EXPECT_EQ(file.close(), kDeviceFailure);
    // 456 is lost as a whole. 123 was still in the buffer when the call failed and goes out later,
    // ahead of 789.
    EXPECT_EQ(onDisk(), "123789");
}

TEST_F(FileTest, AFileThatCannotBeClosedStaysOpenAndOtherFailuresDoNotCountAgainstIt) {
    file.open("a", "Disk", false);
    faults.failCallsNamed("FileClose");
    EXPECT_EQ(file.close(), kDeviceFailure);
    EXPECT_EQ(write("1"), 0);
    // Failing to remove another file leaves no error on the open one.
    EXPECT_NE(file.remove("missing", "Disk"), 0);
    EXPECT_EQ(file.close(), 0);
    EXPECT_EQ(file.error(), 0);
}

TEST_F(FileTest, WhicheverCallFailsItIsReportedAndTheNextAttemptSucceeds) {
    ASSERT_EQ(writeAll(), 0);
    // The faultless run tells how many host calls there are, so that the loops can fail the first,
    // the second and so on, once or from there on.
    const uint64_t calls = faults.calls();
    for (const auto duration : {host::Faults::Once, host::Faults::ForGood}) {
        for (uint64_t n = 1; n <= calls; ++n) {
            SCOPED_TRACE(n);
            faults.failCall(n, duration);
            EXPECT_NE(writeAll(), 0);
            EXPECT_NE(file.error(), 0);
            faults.clear();
            EXPECT_EQ(writeAll(), 0);
            EXPECT_EQ(onDisk(), "123456789abcdefgh");
            // A failed attempt may leave its file open, and the next create() then has to close
            // that handle.
            EXPECT_EQ(controller.system().files().openHandles(), 0U);
        }
    }
}

TEST_F(FileTest, ADeviceIsLinkedAndItsFoldersMadeAndRemovedAnyNumberOfTimes) {
    FileDevice device("Other");
    EXPECT_FALSE(device.checkValid());
    EXPECT_EQ(device.createFolder("sub"), Code::kUnknownDevice);
    ASSERT_EQ(device.link("files"), 0);
    EXPECT_TRUE(device.checkValid());

    EXPECT_EQ(device.createFolder("sub"), 0);
    EXPECT_EQ(device.createFolder("sub"), 0);
    EXPECT_TRUE(is_directory(files / "sub"));
    EXPECT_EQ(device.removeFolder("sub"), 0);
    EXPECT_EQ(device.removeFolder("sub"), 0);
    EXPECT_FALSE(exists(files / "sub"));

    EXPECT_EQ(device.unlink(), 0);
    EXPECT_EQ(device.unlink(), 0);
    EXPECT_FALSE(device.checkValid());
}

}  // namespace
}  // namespace vorn
