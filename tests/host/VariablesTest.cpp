#include <thread>

#include "tests/host/SystemTest.h"

namespace test {
namespace {

using namespace vorn::Os;
using host::PvType;
using Type = IecTypeEnum;

struct Motor {
    REAL speed;
    DINT state;
};

struct Line {
    Motor motor[3];
    INT counts[4];
    char labels[2][6];
    DINT modes[2];
};

class VariablesTest : public SystemTest {
protected:
    VariablesTest() {
        const PvType motor = PvType::structure(
            sizeof(Motor), {{"speed", offsetof(Motor, speed), Type::Real},
                            {"state", offsetof(Motor, state), PvType::enumeration()}});
        const PvType type = PvType::structure(
            sizeof(Line),
            {{"motor", offsetof(Line, motor), PvType::array(motor, 3)},
             {"counts", offsetof(Line, counts), PvType::array(Type::Int, 4)},
             {"labels", offsetof(Line, labels), PvType::array(PvType::string(5), 2)},
             {"modes", offsetof(Line, modes), PvType::array(PvType::enumeration(), 2)}});
        system->variables().declare("Task:line", &line, type);
    }

    Line line{};
};

TEST_F(VariablesTest, EveryPathGivesItsAddressTypeAndSize) {
    const struct {
        std::string path;
        const void* address;
        Type type;
        uint32_t length;
        uint16_t dimension;
    } cases[] = {
        {"", &line, Type::Other, sizeof line, 4},
        {".motor", line.motor, Type::ArrayOfStruct, 24, 3},
        {".motor[2]", &line.motor[2], Type::Other, 8, 2},
        {".motor[2].speed", &line.motor[2].speed, Type::Real, 4, 1},
        {".motor[1].state", &line.motor[1].state, Type::Other, 4, 1},
        {".counts", line.counts, Type::Int, 8, 4},
        {".counts[3]", &line.counts[3], Type::Int, 2, 1},
        {".labels", line.labels, Type::String, 12, 2},
        {".labels[1]", line.labels[1], Type::String, 6, 1},
        {".modes", line.modes, Type::Dint, 8, 2},
        {".modes[1]", &line.modes[1], Type::Dint, 4, 1},
    };
    for (const auto& expected : cases) {
        const std::string name = "Task:line" + expected.path;
        SCOPED_TRACE(name);
        Type type{};
        uint32_t length = 0;
        uint16_t dimension = 0;
        uintptr_t address = 0;
        ASSERT_EQ(PV_ninfo(name.c_str(), &type, &length, &dimension), 0);
        EXPECT_EQ(std::tie(type, length, dimension),
                  std::tie(expected.type, expected.length, expected.dimension));
        ASSERT_EQ(PV_xgetadr(name.c_str(), &address, &length), 0);
        EXPECT_EQ(address, reinterpret_cast<uintptr_t>(expected.address));
        EXPECT_EQ(length, expected.length);
    }
}

TEST_F(VariablesTest, APathThatLeadsNowhereIsNotFound) {
    for (const std::string path :
         {"s", ".", "[0]", ".motor.speed", ".motor[3]", ".motor[-1]", ".motor[]", ".motor[1",
          ".motor[", ".motor[1]speed", ".motor[1][0]", ".motor[1].spee", ".counts[0].x",
          ".counts[4294967296]", ".counts[18446744073709551616]", ".labels[0][0]"}) {
        uintptr_t address = 0;
        uint32_t length = 0;
        EXPECT_EQ(PV_xgetadr(("Task:line" + path).c_str(), &address, &length), kPvNotFound) << path;
    }
}

TEST_F(VariablesTest, OnlyAStructureHasMembers) {
    char member[kMemberNameSize];
    EXPECT_EQ(PV_item("Task:line.motor[0]", 1, member), 0);
    EXPECT_STREQ(member, "state");
    EXPECT_EQ(PV_item("Task:line.motor[0]", 2, member), kPvNotFound);
    EXPECT_EQ(PV_item("Task:line.motor", 0, member), kPvNotFound);
    EXPECT_EQ(PV_item("Task:line.motor[0].state", 0, member), kPvIsEnumeration);
}

TEST_F(VariablesTest, WhatWasFoundStaysValidWhileOthersAreDeclared) {
    host::Variables& variables = system->variables();
    const auto found = variables.find(&line);
    std::thread background([&] {
        for (int i = 0; i < 1000; ++i) {
            EXPECT_TRUE(variables.lookUp("Task:line.counts[1]"));
        }
    });
    DINT others[1000];
    for (int i = 0; i < 1000; ++i) {
        variables.declare("other" + std::to_string(i), &others[i], Type::Dint);
    }
    background.join();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "Task:line");
    EXPECT_EQ(found->type->size(), sizeof line);
    EXPECT_FALSE(variables.find(line.counts));
}

TEST_F(VariablesTest, ADeclarationThatCannotBeIsRefused) {
    EXPECT_THROW(PvType::array(Type::Int, 65536), std::runtime_error);
    EXPECT_THROW(PvType::structure(4, {{"wide", 2, Type::Real}}), std::runtime_error);
    EXPECT_THROW(PvType::structure(4, {{std::string(33, 'n'), 0, Type::Real}}), std::runtime_error);
    EXPECT_THROW(system->variables().declare("a.b", &line, Type::Real), std::runtime_error);
}

template <class Value>
std::string textOf(void (*print)(Value, char*, uint32_t), std::type_identity_t<Value> value,
                   uint32_t size = kIecTextSize) {
    std::string text(kIecTextSize, '?');
    print(value, text.data(), size);
    return text.substr(0, text.find('\0'));
}

TEST(IecTextsTest, AreLiteralsThatFitAtEveryExtreme) {
    EXPECT_EQ(textOf(iec_bool2str, 0), "FALSE");
    EXPECT_EQ(textOf(iec_bool2str, 2), "TRUE");
    EXPECT_EQ(textOf(iec_time2str, 0), "T#0ms");
    EXPECT_EQ(textOf(iec_time2str, 60'000), "T#1m");
    EXPECT_EQ(textOf(iec_time2str, 3'723'004), "T#1h2m3s4ms");
    EXPECT_EQ(textOf(iec_time2str, INT32_MIN), "T#-24d20h31m23s648ms");
    EXPECT_EQ(textOf(iec_date2str, 1709787843), "D#2024-03-07");
    EXPECT_EQ(textOf(iec_dt2str, 1709787843), "DT#2024-03-07-05:04:03");
    EXPECT_EQ(textOf(iec_dt2str, UINT32_MAX), "DT#2106-02-07-06:28:15");
    EXPECT_EQ(textOf(iec_tod2str, 18'243'007), "TOD#05:04:03.007");
    EXPECT_EQ(textOf(iec_tod2str, UINT32_MAX), "TOD#1193:02:47.295");
}

TEST(IecTextsTest, AreCutToTheBuffer) {
    EXPECT_EQ(textOf(iec_dt2str, 0, 6), "DT#19");
    EXPECT_EQ(textOf(iec_dt2str, 0, 0), std::string(kIecTextSize, '?'));
}

}  // namespace
}  // namespace test
