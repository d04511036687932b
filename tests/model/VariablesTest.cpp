#include <cstddef>

#include "model/variables/PvRegisterable.h"
#include "model/variables/PvSystem.h"
#include "model/variables/PvTreeWalker.h"
#include "tests/support/HostTest.h"

namespace vorn::VnRecipe {
namespace {

using host::PvType;
using Type = IecTypeEnum;

// Writes down what it is shown, one line for each visit, with addresses from `base`.
class Recorder final : public ParameterVisitorBase {
public:
    explicit Recorder(const void* base) : base_(reinterpret_cast<uintptr_t>(base)) {}

    bool visitFailed(const char* fullName, Status status) override {
        char code[16];
        std::snprintf(code, sizeof code, "%08X", static_cast<uint32_t>(status));
        lines.push_back(std::string("failed ") + fullName + " " + code);
        return true;
    }

    std::vector<std::string> lines;

protected:
    void parameterFound(const ParameterInfo& leaf) override {
        lines.push_back("leaf " + std::string(leaf.fullName) + " " + nameOf(leaf.name) + " " +
                        std::to_string(leaf.index) + " +" + std::to_string(leaf.address - base_) +
                        " " + std::to_string(leaf.length) + " " +
                        PvSystem::getNameForType(static_cast<uint32_t>(leaf.type)));
    }
    void structureBegin(const char* fullName, const char* name, int32_t index) override {
        lines.push_back("struct " + std::string(fullName) + " " + nameOf(name) + " " +
                        std::to_string(index));
    }
    void structureEnd() override { lines.push_back("end struct"); }
    void arrayBegin(const char* fullName, const char* name, uint32_t count) override {
        lines.push_back("array " + std::string(fullName) + " " + nameOf(name) + " " +
                        std::to_string(count));
    }
    void arrayEnd() override { lines.push_back("end array"); }

private:
    static std::string nameOf(const char* name) { return name != nullptr ? name : "-"; }

    uintptr_t base_;
};

struct Element {
    REAL x;
};

struct Station {
    REAL a;
    INT b[3];
    BYTE flags;
    Element t[2];
    DINT mode;
};

class TreeWalkTest : public test::HostTest {
protected:
    TreeWalkTest() {
        const PvType element = PvType::structure(sizeof(Element), {{"x", 0, Type::Real}});
        controller.declare(
            "s", &station,
            PvType::structure(sizeof(Station),
                              {{"a", offsetof(Station, a), Type::Real},
                               {"b", offsetof(Station, b), PvType::array(Type::Int, 3)},
                               {"flags", offsetof(Station, flags), Type::Byte},
                               {"t", offsetof(Station, t), PvType::array(element, 2)},
                               {"mode", offsetof(Station, mode), PvType::enumeration()}}));
    }

    std::vector<std::string> walk(const char* name) {
        Recorder visitor(&station);
        LoggingStatusListener listener("VnData");
        PvTreeWalker(visitor, listener).performWalk(name);
        errors = listener.errorCount();
        return visitor.lines;
    }

    Station station{};
    uint32_t errors = 0;
};

TEST_F(TreeWalkTest, AWalkVisitsStructuresAndArraysDepthFirst) {
    EXPECT_EQ(walk(" s\t"), (std::vector<std::string>{
                                "struct s s -1",
                                "leaf s.a a -1 +0 4 REAL",
                                "array s.b b 3",
                                "leaf s.b[0] b 0 +4 2 INT",
                                "leaf s.b[1] b 1 +6 2 INT",
                                "leaf s.b[2] b 2 +8 2 INT",
                                "end array",
                                "failed s.flags 8090089D",  // passed over
                                "array s.t t 2",
                                "struct s.t[0] - 0",
                                "leaf s.t[0].x x -1 +12 4 REAL",
                                "end struct",
                                "struct s.t[1] - 1",
                                "leaf s.t[1].x x -1 +16 4 REAL",
                                "end struct",
                                "end array",
                                "leaf s.mode mode -1 +20 4 DINT",
                                "end struct",
                            }));
    EXPECT_EQ(errors, 0U);
    EXPECT_EQ(walk("s.t[1]"),
              (std::vector<std::string>{"struct s.t[1] s.t[1] -1", "leaf s.t[1].x x -1 +16 4 REAL",
                                        "end struct"}));
}

TEST_F(TreeWalkTest, AnUnknownNameIsOneErrorAndNoLeaf) {
    EXPECT_EQ(walk("s.nothing"), std::vector<std::string>{"failed s.nothing 8090089E"});
    EXPECT_EQ(errors, 1U);
}

TEST(PvSystemTest, TypeNamesByCode) {
    EXPECT_STREQ(PvSystem::getNameForType(11), "DATE_AND_TIME");
    EXPECT_STREQ(PvSystem::getNameForType(23), "LINT");
    EXPECT_STREQ(PvSystem::getNameForType(24), "OTHER");
    EXPECT_EQ(PvSystem::getTypeFromName("WSTRING"), 21);
    EXPECT_EQ(PvSystem::getTypeFromName("real"), -1);
}

TEST(PvRegisterableTest, ARecordKeepsWhatItIsRegisteredWith) {
    using VnData::PvRegisterable;
    PvRegisterable record;
    EXPECT_EQ(record.create("", "m", "Level", 1), vnDATA_ERR_PV_NAME_NULL);
    EXPECT_EQ(record.create(nullptr, "m", "Level", 1), vnDATA_ERR_PV_NAME_NULL);
    EXPECT_EQ(record.create("x", nullptr, nullptr, 2), 0);
    EXPECT_EQ(record.getUnit(), " ");
    EXPECT_EQ(record.getDescription(), " ");
    EXPECT_EQ(record.getScaling(), 2);

    PvRegisterable element;
    element.create("a[2]", "", "", 1, 2, "a");
    EXPECT_EQ(element.getBaseName(), "a");
    EXPECT_EQ(element.getIndex(), 2);
    PvRegisterable leaf;
    leaf.create("a", "", "", 1, -5, "a");
    EXPECT_EQ(leaf.getBaseName(), "");
    EXPECT_EQ(leaf.getIndex(), -1);

    leaf.createTimestamp();
    EXPECT_EQ(leaf.getDescription(), "Timestamp");
    EXPECT_EQ(leaf.getName(), "");
    EXPECT_EQ(leaf.getScaling(), 1);
}

}  // namespace
}  // namespace vorn::VnRecipe
