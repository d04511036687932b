/*
 * Asks the faceplate handlers of four function blocks for their JSON and compares the answers in a
 * shortened text form. The fixture fills one instance of each block, registers it under a short
 * name, and the requests then go through the controller by that name. The query FBinit gives a
 * description of the block and its types, FBcyclic gives the present values. The handlers work on
 * the address of the instance, so a test changes a member of the fixture and asks again to see the
 * effect.
 */
#include "blocks/Faceplates.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "host/services/FaceplateService.h"
#include "host/services/Services.h"
#include "tests/support/Configurations.h"
#include "tests/support/HostTest.h"

namespace {

using Json = nlohmann::ordered_json;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

// A request finds its handler by these names. They are independent of the ID in the answer, which
// for Recorder is VnDataRecorder.
constexpr const char* kRecorder = "Recorder";
constexpr const char* kConfig = "Config";
constexpr const char* kTable = "Table";
constexpr const char* kStatistics = "Statistics";

// An answer in brief: a node as ID:DT(items), a line as <its texts>, and a value as in JSON.
std::string outline(const Json& item) {
    std::string text;
    // A value keeps the form that JSON gives it, so 0.0 stays distinct from 0 and a missing text
    // shows as null. Double quotes become single ones to spare the expected texts their escapes:
    // "Disk" is compared as 'Disk'.
    if (item.is_primitive()) {
        text = item.dump();
        std::replace(text.begin(), text.end(), '"', '\'');
        return text;
    }
    // ID and DT may be absent and then leave nothing behind, but Items must be there: the item is
    // const, so looking up an absent key is undefined.
    if (item.contains("Node")) {
        const std::string type = item.contains("DT") ? ":" + item.value("DT", "") : "";
        return item.value("ID", "") + type + "(" + outline(item["Items"]) + ")";
    }
    // Iterating over an object gives its values without their keys. Json is the ordered variant,
    // so they come in the order of the answer, and the tests can check that order.
    for (const Json& part : item) {
        // Texts inside an object are taken without quotes, those in an array with them. An empty
        // text at the end of a line therefore leaves just its blank, as in <Unknown Query >.
        const bool plain = item.is_object() && part.is_string();
        text += (text.empty() ? "" : " ") + (plain ? part.get<std::string>() : outline(part));
    }
    return item.is_object() ? "<" + text + ">" : text;
}

// Joins the copies with single blanks and puts none at the end: times(3, "0") is 0 0 0. The count
// must be at least 1, since the recursion ends nowhere else.
std::string times(int count, const std::string& value) {
    return count == 1 ? value : value + " " + times(count - 1, value);
}

// Holds the four blocks together with what their pointers refer to. GoogleTest builds a new
// fixture for each test, so changes made in one do not reach the next.
class FaceplatesTest : public test::HostTest {
protected:
    FaceplatesTest() {
        recorder.VnLink = config.VnLink = table.VnLink = statistics.VnLink = &link;
        // The recorder and the configuration are the two blocks that are enabled and active, which
        // gives the first true in their In and Out values.
        recorder.Enable = recorder.Active = config.Enable = config.Active = true;
        recorder.DeviceName = "Disk";
        config.Configuration = &variable;
        table.UIConnect = &tableScreen;
        statistics.UIConnect = &statisticsScreen;
        show(kRecorder, vorn::webServiceFBVnDataRecorder, &recorder);
        show(kConfig, vorn::webServiceFBVnDataRecorderConfig, &config);
        show(kTable, vorn::webServiceFBVnDataTableUI, &table);
        show(kStatistics, vorn::webServiceFBVnDataStatisticsUI, &statistics);
    }

    // The type of the instance is lost in the conversion to a number, so a handler must be paired
    // with an instance of the block it serves. A null instance is registered as 0.
    void show(const char* name, vorn::WebHandler handler, const void* instance) {
        controller.services().faceplates().registerHandler(name, handler,
                                                           reinterpret_cast<uintptr_t>(instance));
    }

    // The parser throws on malformed text, so a test that asks this way also proves that the
    // answer is valid JSON. The query may be null.
    Json ask(const char* name, const char* query) {
        return Json::parse(controller.faceplate(name, query));
    }

    // The names of the types that a block describes.
    std::string types(const char* name) {
        // The block itself is an element too and is left out by its DT of FB. A blank follows each
        // name, the last one included, which is why the expected lists end in a blank.
        std::string names;
        for (const Json& element : ask(name, "FBinit")) {
            EXPECT_EQ(element["Node"], "Element");
            names += element["DT"] == "FB" ? "" : element.value("ID", "") + " ";
        }
        return names;
    }

    // The numbers come from the controller when the fixture is built, so they are inserted here
    // and not written into the expected texts.
    std::string linkElement() const {
        return "VnLink:VnComIdentType(struc_0->Internal(" + std::to_string(link.Internal[0]) + " " +
               std::to_string(link.Internal[1]) + "))";
    }

    // The blocks point to these four members and do not copy them, so a test may change a screen
    // or the configuration after construction and still find the change in the answer.
    VnComIdentType link = controller.link("Line");
    VnDataRecorderConfigType variable = test::unusualConfiguration();
    // The empty braces zero the screens and the blocks. The expected texts rely on that for each
    // member that a test leaves alone.
    VnDataTableUIConnectType tableScreen{};
    VnDataStatisticsUIConnectType statisticsScreen{};
    struct VnDataRecorder recorder {};
    struct VnDataRecorderConfig config {};
    struct VnDataTableUI table {};
    struct VnDataStatisticsUI statistics {};
};

TEST_F(FaceplatesTest, AnyOtherQueryIsAnsweredWithAnError) {
    for (const char* name : {kRecorder, kConfig, kTable, kStatistics}) {
        // A null query counts as missing, while an empty one counts as unknown. The names of
        // queries are case-sensitive, so fbinit is not taken for FBinit.
        EXPECT_EQ(outline(ask(name, nullptr)), "<Query missing n/a>");
        EXPECT_EQ(outline(ask(name, "fbinit")), "<Unknown Query fbinit>");
        EXPECT_EQ(outline(ask(name, "")), "<Unknown Query >");
    }
}

TEST_F(FaceplatesTest, ADescriptionListsTheMembersInInterfaceOrder) {
    // The beginning of In and of Out is the same for the four blocks. The second text starts by
    // closing the In group, so the members peculiar to a block fit between the two.
    const std::string in =
        ":FB(In(<VnLink VnComIdentType par false> <Enable BOOL par false> <ErrorReset BOOL par "
        "false> ";
    const std::string out =
        ") Out(<Active BOOL par false> <Error BOOL par false> <StatusID DINT par false> ";
    const std::string info = "<Info VnDataInfoType cmd false>))";

    // The first element of the answer describes the block, the later ones its types. The recorder
    // spells out its Info because it has a type of its own there, while the other three share one.
    EXPECT_EQ(outline(ask(kRecorder, "FBinit")[0]),
              "VnDataRecorder" + in +
                  "<Header VnDataRecorderHeaderType cmd true> <DeviceName STRING cmd false> "
                  "<SamplingTime TIME cmd false> <RecordMode VnDataRecordModeEnum cmd false> "
                  "<Record BOOL cmd false> <Trigger BOOL cmd false> <SnapShot BOOL cmd false>" +
                  out +
                  "<CommandBusy BOOL cmd true> <Recording BOOL cmd false> <RecordDone BOOL cmd "
                  "false> <SnapShotDone BOOL cmd false> <Info VnDataRecorderInfoType cmd false>))");
    EXPECT_EQ(outline(ask(kConfig, "FBinit")[0]),
              "VnDataRecorderConfig" + in +
                  "<Configuration VnDataRecorderConfigType par false> <Load BOOL cmd false> <Save "
                  "BOOL cmd false>" +
                  out + "<CommandBusy BOOL cmd true> <CommandDone BOOL cmd false> " + info);
    EXPECT_EQ(outline(ask(kTable, "FBinit")[0]),
              "VnDataTableUI" + in +
                  "<UISetup VnDataTableUISetupType par false> <UIConnect VnDataTableUIConnectType "
                  "cmd false>" +
                  out + info);
    EXPECT_EQ(outline(ask(kStatistics, "FBinit")[0]),
              "VnDataStatisticsUI" + in +
                  "<UISetup VnDataStatisticsUISetupType par false> <UIConnect "
                  "VnDataStatisticsUIConnectType cmd false>" +
                  out + info);
}

TEST_F(FaceplatesTest, ADescriptionGivesEachTypeOnceBreadthFirst) {
    // These two close each list because they are reached last, through VnDataStatusIDType, which
    // itself lies inside VnDataDiagType.
    const std::string last = "VnDataErrorEnum VnComSeveritiesEnum ";
    EXPECT_EQ(types(kRecorder),
              "VnComIdentType VnDataRecorderHeaderType VnDataRecordModeEnum VnDataRecorderInfoType "
              "VnDataDiagType VnDataStatusIDType " +
                  last);
    // The order shows the levels: first the types of the interface, ending with VnDataInfoType,
    // then VnDataFormatType and VnDataUnitDefinitionType from within the configuration, then
    // VnDataDiagType from within the info. A type used in several places is listed where it is met
    // first.
    EXPECT_EQ(types(kConfig),
              "VnComIdentType VnDataRecorderConfigType VnDataInfoType VnDataFormatType "
              "VnDataUnitDefinitionType VnDataDiagType VnDataFileTypeEnum VnDataFontTypeEnum "
              "VnDataPageFormatEnum VnDataPageDirectionEnum VnDataPageMarginEnum "
              "VnDataConfigHeaderType VnDataUnitDefinitionTypeEnum VnDataUnitDisplayTypeEnum "
              "VnDataStatusIDType VnDataConfigHeaderTypeEnum VnDataConfigHeaderRowType " +
                  last);
    EXPECT_EQ(types(kTable),
              "VnComIdentType VnDataTableUISetupType VnDataTableUIConnectType VnDataInfoType "
              "VnDataTableType VnDataUIStatusEnum VnDataDiagType VnDataTableUIPVItemType "
              "VnDataStatusIDType VnDataPVItemLimitEnum " +
                  last);
    EXPECT_EQ(types(kStatistics),
              "VnComIdentType VnDataStatisticsUISetupType VnDataStatisticsUIConnectType "
              "VnDataInfoType VnDataStatisticsUITableType VnDataUIStatusEnum VnDataDiagType "
              "VnDataStatisticsUIPVItemType VnDataStatusIDType " +
                  last);

    // The pieces come from two blocks, so their descriptions are searched as one text. They cover
    // array bounds, default values and enumerations, where two names with the same number, such as
    // the fonts with 11, are both listed.
    const std::string both = outline(ask(kConfig, "FBinit")) + outline(ask(kTable, "FBinit"));
    for (const char* piece :
         {"VnComIdentType:struc(<Internal UDINT[0..1] >)", "<SaveInterval TIME T#10s>",
          "<ColumnSeparator STRING ';'>", "<PageFormat VnDataPageFormatEnum vnDATA_PAGE_FORMAT_A4>",
          "<Row VnDataConfigHeaderRowType[0..19] >", "<TimeStamp STRING[0..19] >",
          "<Language STRING ''>", "<vnDATA_FONT_DOTUM 11> <vnDATA_FONT_BATANGCHE 11>",
          "VnDataErrorEnum:enum(<vnDATA_NO_ERROR 0> <vnDATA_ERR_ACTIVATION -1064239103>"}) {
        EXPECT_THAT(both, HasSubstr(piece));
    }
}

TEST_F(FaceplatesTest, TheRecorderReportsItsValuesAndWhatIsNotConnected) {
    // The byte B0 alone is not valid UTF-8. It has to arrive as the replacement character, or the
    // answer could not be parsed.
    VnDataRecorderHeaderType header = {"Oven", "20 \xB0"};
    recorder.Header = &header;
    recorder.SamplingTime = -20;
    recorder.RecordMode = vnDATA_RECORD_MODE_VALUE;
    // A BOOL other than 0 is reported as true, so the 2 must not appear as a number.
    recorder.Trigger = 2;
    // 4000000000 exceeds the largest signed 32-bit number, 2147483647, and would turn negative if
    // it were read as signed. The status ID is the opposite case and must stay negative.
    recorder.Info = {65535, "a.csv", 4000000000, 3,
                     4,     5,       1,          {{vnDATA_ERR_ACTIVATION, vnCOM_SEV_ERROR, 1}}};
    EXPECT_EQ(outline(ask(kRecorder, "FBcyclic")),
              "VnDataRecorder(In('' true false '' 'Disk' -20 2 false true false) Out(true false 0 "
              "false false false false '')) " +
                  linkElement() +
                  " Header:VnDataRecorderHeaderType('Oven' '20 \uFFFD') "
                  "Info:VnDataRecorderInfoType(65535 'a.csv' 4000000000 3 4 5 true "
                  "pFB->Info.Diag(pFB->Info.Diag.StatusID(-1064239103 3 1)))");

    // A structure that is not connected stays '' within the block, and the error stands in its own
    // element. A null string has no such element and shows as null in its place. The elements
    // after an error still follow, so Info keeps index 3.
    recorder.VnLink = nullptr;
    recorder.Header = nullptr;
    recorder.DeviceName = nullptr;
    const Json answer = ask(kRecorder, "FBcyclic");
    EXPECT_THAT(outline(answer[0]), StartsWith("VnDataRecorder(In('' true false '' null "));
    EXPECT_EQ(outline(answer[1]),
              "VnLink:VnComIdentType(<Invalid Pointer pFB->VnLink Pointer is 0>)");
    EXPECT_THAT(outline(answer[2]), EndsWith("(<Invalid Pointer pFB->Header Pointer is 0>)"));
    EXPECT_THAT(outline(answer[3]), StartsWith("Info:"));
}

TEST_F(FaceplatesTest, TheConfigurationIsReportedWithoutItsPasswords) {
    std::string rows;
    // Row 0 holds a hundred times the letter A and true, row 1 a hundred times B and false, and so
    // on to T in row 19. Rows that were swapped, shortened or skipped would show.
    for (int i = 0; i < 20; ++i) {
        rows += std::string(i == 0 ? "" : " ") + "struc_1->Format.Header.Row[" + std::to_string(i) +
                "]('" + std::string(100, 'A' + i) + (i % 2 == 0 ? "' true)" : "' false)");
    }
    // The answer has to stop at the size of the field: twenty letters, and nothing of the members
    // behind it.
    memset(variable.Format.Language, 'x', sizeof variable.Format.Language);  // without its end
    EXPECT_EQ(
        outline(ask(kConfig, "FBcyclic")),
        "VnDataRecorderConfig(In('' true false '' false false) Out(true false 0 false false '')) " +
            linkElement() +
            " Configuration:VnDataRecorderConfigType(65535 4000000000 4 -1 64 false 'Batch.csv' "
            "'%H:%M' ',' '.' false true true struc_1->Format(1 1 'xxxxxxxxxxxxxxxxxxxx' 3 2 3 '' "
            "'' true true true struc_1->Format.Header(1 'Title' 'logo.png' "
            "struc_1->Format.Header.Row(" +
            rows +
            "))) struc_1->UnitDefinition(1 2 'Imperial')) "
            "Info:VnDataInfoType(pFB->Info.Diag(pFB->Info.Diag.StatusID(0 0 0)))");
}

TEST_F(FaceplatesTest, TheTableIsReportedInFullWhateverItsSetup) {
    table.UISetup = {1, 255, 2, 3};
    // The last element of each array is filled so that one left out at the end is noticed. JSON
    // has no NaN, so the second value must come back as null.
    tableScreen.Table.PV[9] = {"speed", "Speed", 7, "m/s", {1.5, NAN}, {vnDATA_WITHIN_LIMITS}};
    tableScreen.Table.Index[19] = 42;
    strcpy(tableScreen.Table.TimeStamp[19], "noon");
    tableScreen.Table.PageRight = true;
    tableScreen.Table.RangeEndColumns = 12.5;
    tableScreen.Status = vnDATA_UI_STATUS_ERROR;
    tableScreen.AutoRefresh = true;

    const Json answer = ask(kTable, "FBcyclic");
    EXPECT_EQ(outline(answer[2]), "UISetup:VnDataTableUISetupType(1 255 2 3)");
    EXPECT_THAT(outline(answer[3]),
                StartsWith("UIConnect:VnDataTableUIConnectType(struc_2->Table(struc_2->Table.PV("
                           "struc_2->Table.PV[0]('' '' 0 '' struc_2->Table.PV[0].Value("));
    // PV[9] has 20 values, of which two are set, hence 18 times 0.0 after them. PageRight is the
    // eighth flag, so seven times false comes before its true.
    EXPECT_THAT(
        outline(answer[3]),
        EndsWith(
            "struc_2->Table.PV[9]('speed' 'Speed' 7 'm/s' struc_2->Table.PV[9].Value(1.5 null " +
            times(18, "0.0") + ") struc_2->Table.PV[9].LimitMonitor(1 " + times(19, "0") +
            "))) struc_2->Table.Index(" + times(19, "0") + " 42) struc_2->Table.TimeStamp(" +
            times(19, "''") + " 'noon') " + times(7, "false") +
            " true 0.0 0.0 0.0 12.5) 99 true false '')"));

    table.UIConnect = nullptr;
    EXPECT_THAT(outline(ask(kTable, "FBcyclic")),
                HasSubstr("(<Invalid Pointer pFB->UIConnect Pointer is 0>) Info:"));
}

TEST_F(FaceplatesTest, TheStatisticsAreReportedInFull) {
    // This replaces the whole screen, its rows included, so the row below has to be filled
    // afterwards.
    statisticsScreen = {{{}, 0, 0, 0, 1, 25, 75}, vnDATA_UI_STATUS_REFRESH, "en"};
    statisticsScreen.Table.Data[19] = {"speed", "Speed", "m/s", 1, 5, 3, 4, 0.5, 19};

    const Json answer = ask(kStatistics, "FBcyclic");
    EXPECT_THAT(outline(answer[3]),
                StartsWith("UIConnect:VnDataStatisticsUIConnectType(struc_2->Table(struc_2->Table."
                           "Data(struc_2->Table.Data[0]("));
    // Whole numbers in REAL members are given with a decimal, 1 as 1.0, whereas the count of 19 at
    // the end stays an integer.
    EXPECT_THAT(outline(answer[3]),
                EndsWith("struc_2->Table.Data[19]('speed' 'Speed' 'm/s' 1.0 5.0 3.0 4.0 0.5 19)) "
                         "false false false true 25.0 75.0) 1 'en')"));
}

TEST_F(FaceplatesTest, OnlyTheValuesNeedAnInstance) {
    show("Nobody", vorn::webServiceFBVnDataTableUI, nullptr);
    // The raw text is compared here because outline drops the keys. These two checks therefore fix
    // the names Error, Detail, Node, ID, DT and Items.
    EXPECT_EQ(controller.faceplate("Nobody", "FBcyclic"),
              R"([{"Error":"Invalid Pointer","Detail":"Functionblock Instance Pointer is 0"}])");
    EXPECT_THAT(
        controller.faceplate("Nobody", "FBinit"),
        StartsWith(
            R"([{"Node":"Element","ID":"VnDataTableUI","DT":"FB","Items":[{"Node":"Group")"));
}

TEST_F(FaceplatesTest, WithoutTheFaceplateServiceThereIsNoAnswer) {
    // The handlers were registered by the fixture and go with the service. The caller still gets
    // valid JSON, an empty array.
    controller.services().withdraw(vorn::IFaceplateService::kName);
    EXPECT_EQ(controller.faceplate(kTable, "FBinit"), "[]");
}

}  // namespace
