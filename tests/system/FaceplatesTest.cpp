/*
 * Asks the controller for the faceplates of the four blocks of a running recording and checks the
 * JSON answers: the description given for FBinit, the current values given for FBcyclic, and the
 * errors for bad queries and disabled blocks. The fixture enables all blocks and records "counter"
 * first, so there are real values to report. Most tests then walk the kFaceplates table, which
 * holds the expected names, counts and value paths.
 */
#include <nlohmann/json.hpp>

#include "tests/support/Configurations.h"
#include "tests/system/Rig.h"

namespace test {
namespace {

using Json = nlohmann::json;
using testing::HasSubstr;
using testing::Not;

// A block with a faceplate, as the module registers it.
struct Faceplate {
    const char* instanceName;
    const char* block;
    size_t inputs;
    size_t outputs;
    // Entries that follow the block's own in the FBinit answer: 8 for the recorder means an array
    // of 9.
    size_t types;
    std::vector<std::string> groups;  // some of the paths that its values are reported under
};

// The counts are exact, so adding an input, output or type to a block needs a change here.
const Faceplate kFaceplates[] = {
    {"Line", "VnDataRecorder", 10, 8, 8, {"struc_0->Internal", "pFB->Info.Diag.StatusID"}},
    {"Line_config",
     "VnDataRecorderConfig",
     6,
     6,
     19,
     {"struc_0->Internal", "struc_1->Format.Header.Row[19]", "struc_1->UnitDefinition",
      "pFB->Info.Diag.StatusID"}},
    {"Line.VnDataRecorderTableUIAdapter",
     "VnDataTableUI",
     5,
     4,
     12,
     {"struc_0->Internal", "struc_2->Table.PV[9].LimitMonitor", "struc_2->Table.TimeStamp",
      "pFB->Info.Diag.StatusID"}},
    {"Line.VnDataStatisticsUIAdapter",
     "VnDataStatisticsUI",
     5,
     4,
     11,
     {"struc_0->Internal", "struc_2->Table.Data[19]", "pFB->Info.Diag.StatusID"}},
};

// The four blocks of a running recording, as a web page sees them.
class LiveFaceplatesTest : public RigTest {
protected:
    LiveFaceplatesTest() {
        // Set before the blocks are enabled, so the checks that no answer contains a password have
        // something to find.
        strcpy(config.Format.OwnerPassword, kOwnerPassword);
        strcpy(config.Format.UserPassword, kUserPassword);
        configuration.Enable = table.Enable = statistics.Enable = true;
        add("counter");
        enable();
        start();
        run(30);
    }

    // Parsing throws on malformed text, so each use also checks that the answer is valid JSON,
    // errors included.
    Json ask(const Faceplate& faceplate, const char* query) {
        return Json::parse(controller.faceplate(faceplate.instanceName, query));
    }
};

TEST_F(LiveFaceplatesTest, EachEnabledBlockDescribesItselfUnderItsInstanceName) {
    for (const Faceplate& faceplate : kFaceplates) {
        const Json answer = ask(faceplate, "FBinit");
        // ASSERT, because the lines below index into the answer and need its entries to exist.
        ASSERT_EQ(answer.size(), 1 + faceplate.types) << faceplate.block;
        EXPECT_EQ(answer[0]["ID"], faceplate.block);
        EXPECT_EQ(answer[0]["DT"], "FB");
        EXPECT_EQ(answer[0]["Items"][0]["Items"].size(), faceplate.inputs);
        EXPECT_EQ(answer[0]["Items"][1]["Items"].size(), faceplate.outputs);
        EXPECT_EQ(answer.back()["ID"], "VnComSeveritiesEnum");

        // Queries are case-sensitive: "FBInit" is not "FBinit", and the error repeats the text
        // that was asked.
        EXPECT_EQ(ask(faceplate, "FBInit"),
                  Json::parse(R"([{"Error":"Unknown Query","Detail":"FBInit"}])"));
        EXPECT_EQ(ask(faceplate, nullptr),
                  Json::parse(R"([{"Error":"Query missing","Detail":"n/a"}])"));
    }
}

TEST_F(LiveFaceplatesTest, EachEnabledBlockReportsWhatItShowsNow) {
    std::string answers;
    for (const Faceplate& faceplate : kFaceplates) {
        const std::string answer = controller.faceplate(faceplate.instanceName, "FBcyclic");
        EXPECT_EQ(Json::parse(answer)[0]["ID"], faceplate.block);
        for (const std::string& group : faceplate.groups) {
            // The quotes make the whole path match, not just the beginning of a longer one.
            EXPECT_THAT(answer, HasSubstr("\"" + group + "\"")) << faceplate.block;
        }
        answers += answer;
    }
    EXPECT_THAT(answers, HasSubstr(std::string("\"") + tableScreen.Table.TimeStamp[0] + "\""));
    EXPECT_THAT(answers, HasSubstr("\"counter\""));
    EXPECT_THAT(answers, HasSubstr("\"Log.csv\""));
    EXPECT_THAT(answers, Not(HasSubstr(kOwnerPassword)));
    EXPECT_THAT(answers, Not(HasSubstr(kUserPassword)));
}

// The program may fill a text to its last byte; the answer shows what the block would read of it.
TEST_F(LiveFaceplatesTest, AnUnterminatedDeviceNameIsReportedAsFarAsTheBlockReadsIt) {
    struct {
        char name[51];  // a STRING[50]
        char behind[8] = "Behind";
    } device;
    // Overwrites the terminator too, giving 51 times 'D' with "Behind" directly after it. Reading
    // up to the next zero would run into `behind`; the quote expected right after the 50th 'D'
    // shows that reading stops at the declared length.
    std::memset(device.name, 'D', sizeof device.name);
    recorder.DeviceName = device.name;
    run();
    const std::string answer = controller.faceplate("Line", "FBcyclic");
    EXPECT_THAT(answer, HasSubstr('"' + std::string(50, 'D') + '"'));
    EXPECT_THAT(answer, Not(HasSubstr(device.behind)));
}

TEST_F(LiveFaceplatesTest, ADisabledBlockHasNoFaceplate) {
    stop();
    recorder.Enable = configuration.Enable = table.Enable = statistics.Enable = false;
    // Gives the blocks a few cycles to take their faceplates down, which does not happen at once
    // when Enable falls.
    run(4);
    for (const Faceplate& faceplate : kFaceplates) {
        EXPECT_EQ(ask(faceplate, "FBinit")[0]["Error"], "Unknown Instance") << faceplate.block;
    }
}

}  // namespace
}  // namespace test
