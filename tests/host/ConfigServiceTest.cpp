#include "host/services/ConfigService.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>

#include "host/os/System.h"
#include "host/services/ComService.h"
#include "host/services/Services.h"
#include "tests/support/Configurations.h"
#include "tests/support/HostTest.h"

namespace {

namespace fs = std::filesystem;
namespace Code = vorn::Code;
using testing::HasSubstr;
using testing::Not;
using vorn::Status;

constexpr const char* kLink = "Line";
constexpr const char* kType = "vndatarecorder";
constexpr const char* kSection = "DataRecorder";
constexpr const char* kOwnerPath = "DataRecorder/Format/OwnerPassword";
constexpr const char* kUserPath = "DataRecorder/Format/UserPassword";

template <class T>
Tevik::Pointer<T> service() {
    return vorn::serviceCast<T>(
        host::ComService::instance().getService(T::kName, vorn::kServiceVersion));
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

struct Callback : vorn::IConfigCallback {
    void onData(const char*, const char*, vorn::IConfigReader& reader) override { action(reader); }

    std::function<void(vorn::IConfigReader&)> action;
};

class ConfigServiceTest : public test::HostTest {
protected:
    ConfigServiceTest() {
        controller.declare("Task:config", &variable, host::PvType::recorderConfiguration());
    }

    static void protectPasswords(char keyLetter = 'k') {
        const std::string key(32, keyLetter);
        for (const char* path : {kOwnerPath, kUserPath}) {
            service<vorn::ISecureConfigService>()->defineProperty(kType, path, key.data(),
                                                                  key.size(), 0, 0);
        }
    }

    // Nothing when the read fails.
    static std::optional<std::string> password(const char* path, uint32_t room = 200) {
        std::string text(room, '\0');
        if (service<vorn::ISecureConfigService>()->getValue(kLink, path, text.data(), &room) < 0) {
            return std::nullopt;
        }
        return text.substr(0, room);
    }

    Status save() {
        vorn::IConfigAccessor* section = store.openWriteSection(kLink, kSection, 0);
        const Status status =
            service<vorn::IPVConfigService>()->storeVariable(*section, &variable, "", 0);
        store.closeSection(section);
        return status;
    }

    Status load(void* into) {
        vorn::IConfigReader* section = store.openReadSection(kLink, kSection, 0);
        const Status status =
            service<vorn::IPVConfigService>()->loadVariable(*section, into, "", 0);
        store.closeSection(section);
        return status;
    }

    host::ConfigService& store = controller.services().configuration();
    const fs::path file = store.path(kLink);
    VnDataRecorderConfigType variable{};
};

TEST_F(ConfigServiceTest, ANewConfigurationHoldsTheInitialValuesAndAnExistingOneIsKept) {
    EXPECT_EQ(store.createSection(kLink, kSection), Code::kUnknownConfiguration);
    EXPECT_EQ(store.openReadSection(kLink, kSection, 0), nullptr);

    ASSERT_EQ(store.createConfiguration(kLink, kType), 0);
    EXPECT_EQ(load(&variable), 0);
    EXPECT_TRUE(test::sameValues(variable, VnDataRecorderConfigInitial()));
    EXPECT_EQ(password(kOwnerPath), "");

    test::writeFile(file,
                    replaced(test::readFile(file), "\"MaxFileSize\": 1000", "\"MaxFileSize\": 7"));
    ASSERT_EQ(store.createConfiguration(kLink, kType), 0);
    EXPECT_EQ(load(&variable), 0);
    EXPECT_EQ(variable.MaxFileSize, 7U);

    EXPECT_EQ(store.deleteConfiguration(kLink), 0);
    EXPECT_EQ(store.saveConfiguration(kLink), Code::kUnknownConfiguration);
}

TEST_F(ConfigServiceTest, EveryLinkNameHasAFileOfItsOwnInTheFolder) {
    const std::vector<std::string> names = {"../up", "/root", "..", "", "a/b", "a%2Fb", "\xFF"};
    for (const std::string& name : names) {
        EXPECT_EQ(store.createConfiguration(name.c_str(), kType), 0) << name;
    }
    EXPECT_EQ(test::filesIn(file.parent_path()).size(), names.size());
    EXPECT_LT(store.createConfiguration(std::string(300, 'x').c_str(), kType), 0);
}

TEST_F(ConfigServiceTest, ADamagedFileIsReportedAndLeftAsItIs) {
    const auto nested = [](size_t depth) {
        return "{\"a\":" + std::string(depth, '[') + std::string(depth, ']') + ",\"b\":1,\"c\":2}";
    };
    for (const std::string& text : {std::string(), std::string("{\"DataRecorder\": {"),
                                    std::string("[1]"), std::string("{\"a\": \"\xFF\"}"),
                                    std::string("{\"a\": 1e999}"), nested(30000), nested(300000)}) {
        test::writeFile(file, text);
        EXPECT_LT(store.createConfiguration(kLink, kType), 0);
        EXPECT_LT(store.createSection(kLink, kSection), 0);
        EXPECT_THROW(store.store(kLink, variable), std::runtime_error);
        EXPECT_EQ(test::readFile(file), text);
    }
    controller.system().journal().flush();
    EXPECT_THAT(test::readFile(controller.system().journal().path()), HasSubstr("Line.json"));

    test::writeFile(file, "{}");
    EXPECT_EQ(store.createSection(kLink, kSection), 0);
    EXPECT_EQ(load(&variable), Code::kLoadedWithWarning);
}

TEST_F(ConfigServiceTest, AReaderWalksGroupsAndArraysAndFallsBackOnWhatDoesNotFit) {
    store.storeJson(kLink, R"({"n": -5, "big": 4294967296, "t": "x", "Row": [{}, {"b": true}]})");
    vorn::IConfigReader& reader = *store.openReadSection(kLink, kSection, 0);

    EXPECT_EQ(reader.property("n").asInt(0), -5);
    EXPECT_EQ(reader.property("n").asUint(9), 9U);
    EXPECT_EQ(reader.property("big").asUint(9), 9U);
    EXPECT_STREQ(reader.property("n").asText("none"), "none");
    EXPECT_FALSE(reader.property("missing").isSet());

    EXPECT_EQ(reader.enterGroup("Row"), 0);
    EXPECT_EQ(reader.enterGroup("[1]"), 0);
    EXPECT_TRUE(reader.property("b").asBool(false));
    reader.leaveGroup();
    EXPECT_NE(reader.enterGroup("[2]"), 0);
    EXPECT_NE(reader.enterGroup("Row"), 0);
    EXPECT_FALSE(reader.property("t").isSet());
    for (int i = 0; i < 3; ++i) {
        reader.leaveGroup();
    }
    EXPECT_STREQ(reader.property("t").asText(""), "x");

    struct Trace : vorn::IConfigVisitor {
        bool enterGroup(const char* name) override { return note(name); }
        bool leaveGroup() override { return note(")"); }
        bool property(vorn::IConfigProperty& value) override { return note(value.asText(".")); }
        bool note(const char* step) {
            text += step;
            return true;
        }
        std::string text;
    } trace;
    reader.accept(trace);
    EXPECT_EQ(trace.text, "..xRow[0])[1].))");
    store.closeSection(&reader);
}

TEST_F(ConfigServiceTest, TextsOfAnyEncodingComeBackAndAnUnterminatedOneIsCut) {
    auto expected = VnDataRecorderConfigInitial();
    strcpy(expected.Format.Header.Title, "20 \xB0 warm");
    strcpy(expected.Format.Header.Icon, "20 \xC2\xB0 \"warm\"\n");
    memset(expected.FileNamePattern, 'x', sizeof expected.FileNamePattern - 1);
    variable = expected;
    variable.FileNamePattern[sizeof variable.FileNamePattern - 1] = 'x';

    store.store(kLink, variable);
    variable = {};
    EXPECT_EQ(load(&variable), 0);
    EXPECT_TRUE(test::sameValues(variable, expected));
}

TEST_F(ConfigServiceTest, AValueThatDoesNotFitItsMemberIsLeftOutWithAWarning) {
    auto stored = VnDataRecorderConfigInitial();
    stored.DecimalDigits = 5;
    store.store(kLink, stored);
    const std::string good = test::readFile(file);
    const std::pair<std::string, std::string> changes[] = {
        {"BufferSize\": 100", "BufferSize\": 65536"},
        {"BufferSize\": 100", "BufferSize\": -1"},
        {"BufferSize\": 100", "BufferSize\": \"100\""},
        {"BufferSize\": 100", "BufferSize\": [[[[[[[[[[1]]]]]]]]]]"},
        {"BufferSize\": 100", "Other\": 100"},
        {"SaveInterval\": 10000", "SaveInterval\": 18446744073709551615"},
        {"SaveInterval\": 10000", "SaveInterval\": 1e300"},
        {"AutoSave\": true", "AutoSave\": null"},
        {"DecimalMark\": \",\"", "DecimalMark\": \"..\""},
        {"DecimalMark\": \",\"", "DecimalMark\": \"\\u0000\""},
        {"DecimalMark\": \",\"", "DecimalMark\": {\"Bytes\": \"zz\"}"},
        {"Format\": {", "Format\": 3, \"Other\": {"},
        {"Row\": [", "Row\": [{\"Text\": \"\", \"HorizontalRule\": false},"},
        {"UserPassword\": \"\"", "UserPassword\": \"in the clear\""}};
    for (const auto& [from, to] : changes) {
        test::writeFile(file, replaced(good, from, to));
        variable = VnDataRecorderConfigInitial();
        EXPECT_EQ(load(&variable), Code::kLoadedWithWarning) << to;
        EXPECT_TRUE(test::sameValues(variable, stored)) << to;
    }
}

TEST_F(ConfigServiceTest, OnlyADeclaredVariableOfFullSizeIsCopied) {
    store.store(kLink, variable);
    VnDataRecorderConfigType undeclared{};
    DINT small = 0;
    controller.declare("small", &small, IecTypeEnum::Dint);
    EXPECT_EQ(load(nullptr), Code::kBadArgument);
    EXPECT_EQ(load(&undeclared), Code::kNoSuchVariable);
    EXPECT_EQ(load(&small), Code::kNoSuchVariable);
}

TEST_F(ConfigServiceTest, ASaveThatFailsLeavesTheStoreAsItWasAndTellsNobody) {
    store.store(kLink, VnDataRecorderConfigInitial());
    const std::string before = test::readFile(file);
    Callback callback;
    callback.action = [](auto&) { ADD_FAILURE(); };
    store.addConfigCallback(kLink, kSection, &callback);

    variable = test::unusualConfiguration();
    EXPECT_TRUE(vorn::isError(save())) << "the passwords are not protected";
    protectPasswords();
    fs::create_directory(file.string() + ".new");
    EXPECT_TRUE(vorn::isError(save())) << "the file cannot be written";

    EXPECT_EQ(test::readFile(file), before);
    EXPECT_EQ(password(kOwnerPath), "");
}

TEST_F(ConfigServiceTest, PasswordsOpenOnlyUnchangedInTheirPlaceAndWithTheirKey) {
    protectPasswords();
    store.store(kLink, test::unusualConfiguration());
    EXPECT_EQ(password(kOwnerPath), test::kOwnerPassword);
    EXPECT_EQ(password(kUserPath), test::kUserPassword);
    EXPECT_EQ(password(kUserPath, 3), std::nullopt);

    const std::string good = test::readFile(file);
    EXPECT_THAT(good, Not(HasSubstr(test::kOwnerPassword)));
    const std::string label = "\"Encrypted\": \"";
    const size_t first = good.find(label) + label.size();
    const size_t end = good.find('"', first);
    std::vector<std::string> tampered = {
        replaced(replaced(good, "OwnerPassword", "Other"), "UserPassword", "OwnerPassword"),
        good.substr(0, first + 8) + good.substr(end)};
    for (const size_t digit : {first, first + 30, end - 1}) {
        tampered.push_back(good);
        tampered.back()[digit] = good[digit] == '0' ? '1' : '0';
    }
    for (const std::string& text : tampered) {
        test::writeFile(file, text);
        EXPECT_EQ(load(&variable), Code::kLoadedWithWarning);
        EXPECT_EQ(password(kOwnerPath), std::nullopt);
    }

    EXPECT_EQ(password(kUserPath), test::kUserPassword);
    protectPasswords('x');
    EXPECT_EQ(password(kUserPath), std::nullopt);
}

TEST_F(ConfigServiceTest, ANoticeBringsTheNewValuesAndPasswordsUntilTheCallbackIsRemoved) {
    protectPasswords();
    int notices = 0;
    Callback callback;
    callback.action = [&](vorn::IConfigReader& reader) {
        ++notices;
        fs::remove(file);  // a notice must do without it
        EXPECT_EQ(reader.property("MaxFileSize").asUint(0),
                  test::unusualConfiguration().MaxFileSize);
        EXPECT_EQ(password(kUserPath), test::kUserPassword);
    };
    store.addConfigCallback(kLink, kSection, &callback);
    store.addConfigCallback(kLink, kSection, &callback);
    store.store("Other", variable);
    store.store(kLink, test::unusualConfiguration());
    EXPECT_EQ(notices, 1);

    store.removeConfigCallback(kLink, kSection, &callback);
    store.store(kLink, test::unusualConfiguration());
    EXPECT_EQ(notices, 1);
}

TEST_F(ConfigServiceTest, AVariableIsNamedByItsAddress) {
    const auto names = service<vorn::IPVNameService>();
    char name[sizeof "Task:config"];
    EXPECT_EQ(names->getPvName(name, sizeof name, &variable, 0, true), 0);
    EXPECT_STREQ(name, "Task:config");
    EXPECT_EQ(names->getPvName(name, sizeof name, &variable, 0, false), 0);
    EXPECT_STREQ(name, "config");
    EXPECT_LT(names->getPvName(name, sizeof name - 1, &variable, 0, true), 0);
    EXPECT_LT(names->getPvName(name, sizeof name, &name, 0, true), 0);

    uintptr_t address = 0;
    uint32_t length = 0;
    EXPECT_EQ(PV_xgetadr("Task:config.Format.Header.Row[19].Text", &address, &length), 0);
    EXPECT_EQ(address, reinterpret_cast<uintptr_t>(variable.Format.Header.Row[19].Text));
    EXPECT_EQ(length, 101U);
}

}  // namespace
