// Rows that wait across a restart, in the power-fail-safe buffer or in intermediate files, reach a
// readable file under their own headings, whatever changed in between; or the recorder says where
// they wait. A power cut is a copy of the controller's directory, taken at a chosen moment, on
// which the next life goes on.

#include "tests/system/Sweep.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;

class WaitingRowsTest : public testing::Test {
protected:
    struct Setup {
        VnDataFileTypeEnum type = vnDATA_FILE_TYPE_CSV;
        std::vector<const char*> pvs = {"counter", "mirror"};  // of these and "extra"
        bool powerFailSafe = true;
        uint32_t maxFileSize = 1000;
    };

    // A life on what the last cut left. The life before it ends.
    MirroredRig& live(const Setup& setup) {
        life_.reset();
        life_ = std::make_unique<MirroredRig>(steppedOptions(places_.back()->path()));
        MirroredRig& rig = *life_;
        rig.registrations.clear();
        rig.controller.declare("extra", &extra_, IecTypeEnum::Dint);
        for (const char* name : setup.pvs) {
            rig.add(name);
        }
        rig.config.Format.FileType = setup.type;
        rig.config.SaveInterval = 2000;
        rig.config.PowerFailSafe = setup.powerFailSafe;
        rig.config.MaxFileSize = setup.maxFileSize;
        rig.enable();
        return rig;
    }

    // Records `rows` rows, counted from `first`.
    static void record(Rig& rig, int first, int rows) {
        rig.start();
        rig.counter = first - 1;
        rig.run(rows);
    }

    // What a power cut would leave now.
    void cut() {
        places_.push_back(std::make_unique<TemporaryDirectory>());
        fs::copy(places_[places_.size() - 2]->path(), places_.back()->path(),
                 fs::copy_options::recursive);
    }

    // Cuts once the call of that name has come so often, before it acts, and only once.
    void cutAt(Rig& rig, const std::string& call, int count, const std::string& after = "") {
        rig.faults().beforeCall(
            [=, this, seen = 0, armed = after.empty()](const char* name) mutable {
                armed = armed || name == after;
                if (armed && name == call && ++seen == count) {
                    cut();
                }
            });
    }

    // The text of the documents on the device, by file number.
    static std::vector<std::string> documents(const fs::path& files) {
        std::vector<std::string> texts;
        for (const std::string& name : filesIn(files)) {
            if (name.ends_with(".pdf")) {
                texts.push_back(
                    runCommand("pdftotext -layout " + (files / name).string() + " -").output);
            }
        }
        return texts;
    }

    std::vector<std::unique_ptr<TemporaryDirectory>> places_ = [] {
        std::vector<std::unique_ptr<TemporaryDirectory>> places;
        places.push_back(std::make_unique<TemporaryDirectory>());
        return places;
    }();
    std::unique_ptr<MirroredRig> life_;
    DINT extra_ = 5;
};

TEST_F(WaitingRowsTest, ACutAmongTheDeletionsAfterADocumentRepeatsOnlyItsTail) {
    MirroredRig& first = live({.type = vnDATA_FILE_TYPE_PDF});
    record(first, 1, 610);
    cutAt(first, "FileDelete", 2);
    first.stop();
    ASSERT_EQ(places_.size(), 2U);

    MirroredRig& second = live({.type = vnDATA_FILE_TYPE_PDF});
    record(second, 1001, 3);
    second.stop();
    EXPECT_EQ(second.recorder.StatusID, 0);
    std::vector<int> expected = sequence(1, 610);
    for (const int counter : sequence(201, 610)) {
        expected.push_back(counter);
    }
    for (const int counter : sequence(1001, 1003)) {
        expected.push_back(counter);
    }
    EXPECT_EQ(countersOnDevice(second.files, vnDATA_FILE_TYPE_PDF), expected);
    EXPECT_THAT(intermediateFiles(second.files), IsEmpty());
}

TEST_F(WaitingRowsTest, AFileCutBeforeItsHeadingsIsSweptAtTheNextStart) {
    MirroredRig& first = live({.powerFailSafe = false, .maxFileSize = 1});
    record(first, 1, 200);
    cutAt(first, "FileWrite", 1, "FileCreate");
    first.run(250);
    ASSERT_EQ(places_.size(), 2U);
    ASSERT_TRUE(std::ranges::any_of(filesIn(places_.back()->path() / "files"), [&](auto& name) {
        return fs::file_size(places_.back()->path() / "files" / name) == 0;
    }));

    MirroredRig& second = live({.powerFailSafe = false, .maxFileSize = 1});
    record(second, 1001, 3);
    second.stop();
    for (const std::string& name : filesIn(second.files)) {
        EXPECT_GT(fs::file_size(second.files / name), 0U) << name;
    }
}

TEST_F(WaitingRowsTest, AStartThatFindsRowsWaitingSavesThemAtOnce) {
    MirroredRig& first = live({});
    record(first, 1, 150);
    cut();

    MirroredRig& second = live({});
    record(second, 1001, 3);
    EXPECT_EQ(countersOnDevice(second.files, vnDATA_FILE_TYPE_CSV), sequence(1, 150));
}

}  // namespace
}  // namespace test
