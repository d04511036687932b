#include <csignal>

#include "tests/host/SystemTest.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using namespace vorn::Os;
using testing::ElementsAre;

class DataObjectsTest : public SystemTest {
protected:
    static DataObjectCall create(const char* name, uint32_t length) {
        return call(DatObjCreate, {.name = name, .length = length, .memoryCode = 3});
    }

    static std::string bytesOf(const char* name) {
        const DataObjectCall object = call(DatObjInfo, {name});
        return object.status == 0 ? std::string(static_cast<char*>(object.data), object.length)
                                  : "missing";
    }
};

TEST_F(DataObjectsTest, WhatWasStoredOutlivesAKill) {
    const auto storeAndDie = [] {
        const DataObjectCall object = create("data$0", 6);
        call(DatObjWrite, {object.ident, 1, "ab", 2});
        static_cast<char*>(object.data)[5] = 'z';
        call(DatObjMove, {.ident = object.ident, .memoryCode = 2});
        raise(SIGKILL);
    };
    ASSERT_EXIT(storeAndDie(), testing::KilledBySignal(SIGKILL), "");
    restart();
    EXPECT_EQ(bytesOf("data$0"), std::string("\0ab\0\0z", 6));
    EXPECT_EQ(call(DatObjInfo, {"data$0"}).memoryCode, 2U);

    EXPECT_EQ(call(DatObjDelete, {.ident = call(DatObjInfo, {"data$0"}).ident}).status, 0);
    restart();
    EXPECT_EQ(bytesOf("data$0"), "missing");
}

TEST_F(DataObjectsTest, BadRequestsChangeNothing) {
    const uint32_t stale = create("gone", 4).ident;
    call(DatObjDelete, {.ident = stale});
    const uint32_t ident = create("a", 4).ident;
    for (const char* name : {"a", "", "../b", "twelve_chars", static_cast<const char*>(nullptr)}) {
        EXPECT_NE(create(name, 8).status, 0);
    }
    EXPECT_NE(create("b", 0).status, 0);
    EXPECT_NE(create("b", UINT32_MAX).status, 0);
    EXPECT_NE(call(DatObjWrite, {ident, 3, "xx", 2}).status, 0);
    EXPECT_NE(call(DatObjWrite, {ident, UINT32_MAX, "xx", 2}).status, 0);
    EXPECT_NE(call(DatObjDelete, {.ident = stale}).status, 0);
    system->faults().failCall(1);
    EXPECT_EQ(call(DatObjDelete, {.ident = ident}).status, kDeviceFailure);

    EXPECT_EQ(bytesOf("a"), std::string(4, '\0'));
    EXPECT_THAT(filesIn(system->dataObjects().path("a").parent_path()), ElementsAre("a.3"));
}

TEST_F(DataObjectsTest, TheModuleListNamesEachObjectWhileTheyAreDeleted) {
    for (const char* name : {"a", "b", "eleven_char"}) {
        create(name, 4);
    }
    std::vector<std::string> names;
    ModuleListEntry entry{};
    for (uint16_t index = kModuleListStart; MO_list(index, &index, &entry) == 0;) {
        EXPECT_EQ(entry.kind, kDataObjectKind);
        names.emplace_back(entry.name);
        call(DatObjDelete, {.ident = call(DatObjInfo, {entry.name}).ident});
    }
    EXPECT_THAT(names, ElementsAre("a", "b", "eleven_char"));
}

TEST_F(DataObjectsTest, DamagedFilesDoNotStopTheStart) {
    create("cut", 10'000);
    create("empty", 10'000);
    const fs::path cut = system->dataObjects().path("cut");
    const fs::path empty = system->dataObjects().path("empty");
    system.reset();
    fs::resize_file(cut, 3);
    fs::resize_file(empty, 0);
    fs::create_directory(cut.parent_path() / "folder.3");
    for (const char* stray : {"draft", "notes.txt", "a_name_too_long.3", ".3"}) {
        writeFile(cut.parent_path() / stray, "stray");
    }

    restart();
    EXPECT_THAT(system->dataObjects().names(), ElementsAre("cut"));
    EXPECT_EQ(bytesOf("cut").size(), 3U);
    EXPECT_EQ(create("empty", 2).status, 0);
    EXPECT_EQ(bytesOf("empty"), std::string(2, '\0'));
}

}  // namespace
}  // namespace test
