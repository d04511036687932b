// A ring of files (OverwriteOldestFile) keeps the files of its pattern on the device within
// MaxNumberOfFiles, within a recording, across recordings and when the recorder is enabled again.

#include <regex>

#include "tests/system/Sweep.h"

namespace test {
namespace {

// The recorder's own files of that type on the device.
std::vector<std::string> seriesOn(const std::filesystem::path& files, VnDataFileTypeEnum type) {
    const std::regex own(type == vnDATA_FILE_TYPE_PDF ? R"(Log(_[0-9]+)?\.pdf)"
                                                      : R"(Log(_[0-9]+)?\.csv)");
    std::vector<std::string> names = filesIn(files);
    std::erase_if(names, [&](const std::string& name) { return !std::regex_match(name, own); });
    return names;
}

// Every save begins a file or a document of its own, and a ring holds three.
class Ring : protected TemporaryDirectory, protected MirroredRig {
protected:
    explicit Ring(VnDataFileTypeEnum type) : MirroredRig(steppedOptions(path())), type_(type) {
        config.Format.FileType = type;
        config.OverwriteOldestFile = true;
        config.MaxNumberOfFiles = 3;
        config.MaxFileSize = 1;
        config.SaveInterval = 2000;
    }

    void cycle() {
        const UDINT before = recorder.Info.TotalSamples;
        run();
        if (recorder.Info.TotalSamples > before) {
            accepted.push_back(counter);
        }
    }

    void record(int cycles) {
        start();
        for (int i = 0; i < cycles; ++i) {
            cycle();
        }
        stop();
        EXPECT_EQ(recorder.StatusID, 0);
    }

    // The rows in the files are the newest that were accepted.
    void expectTheNewestRows(size_t atLeast) {
        if (type_ == vnDATA_FILE_TYPE_PDF) {
            EXPECT_THAT(intermediateFiles(files), testing::IsEmpty());
        }
        const std::vector<int> found = countersOnDevice(files, type_);
        ASSERT_GE(found.size(), atLeast);
        ASSERT_LE(found.size(), accepted.size());
        EXPECT_EQ(found, std::vector<int>(accepted.end() - static_cast<ptrdiff_t>(found.size()),
                                          accepted.end()));
    }

    const VnDataFileTypeEnum type_;
    std::vector<int> accepted;
};

class RingOfFilesTest : public testing::TestWithParam<VnDataFileTypeEnum>, protected Ring {
protected:
    RingOfFilesTest() : Ring(GetParam()) {}
};

// With the parameter, a configuration is saved in the call in which the recording ends.
class RingOfDocumentsTest : public testing::TestWithParam<bool>, protected Ring {
protected:
    RingOfDocumentsTest() : Ring(vnDATA_FILE_TYPE_PDF) {}
};

TEST_P(RingOfFilesTest, TheRingKeepsItsBoundAcrossRecordingsAndANewEnable) {
    enable();
    for (int recording = 0; recording < 3; ++recording) {
        if (recording == 2) {
            disable();
            enable();
        }
        record(700);
        EXPECT_EQ(seriesOn(files, GetParam()).size(), 3U) << "after recording " << recording;
    }
    expectTheNewestRows(400);
}

// A timed save whose text is left waiting for a document, and the recording ends in the next call:
// the last document still belongs to the ring of this recording.
TEST_P(RingOfDocumentsTest, ARecordingThatEndsRightAfterASaveEndsItsRingWell) {
    config.MaxFileSize = 5;  // a document once more than 5 kB of text wait
    enable();
    start();
    const auto waiting = [this] { return intermediateFiles(files).size(); };
    for (size_t before = 0; seriesOn(files, type_).size() < 3 || waiting() <= before;) {
        before = waiting();
        cycle();
        ASSERT_LT(accepted.size(), 5000U) << "no save left its text waiting";
    }
    recorder.Record = false;
    run();
    if (GetParam()) {
        controller.services().configuration().store(kLink, config);
    }
    stop();

    EXPECT_EQ(recorder.StatusID, 0);
    EXPECT_EQ(recorder.Info.FileCount, 0);
    EXPECT_EQ(seriesOn(files, type_).size(), 3U);
    expectTheNewestRows(400);
}

INSTANTIATE_TEST_SUITE_P(Both, RingOfFilesTest, bothFileTypes(), fileTypeName);
INSTANTIATE_TEST_SUITE_P(Ending, RingOfDocumentsTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithASavedConfiguration" : "Plainly";
                         });

}  // namespace
}  // namespace test
