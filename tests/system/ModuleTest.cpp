/*
 * Tests the built module as a whole, partly from inside and partly from outside. Most tests load
 * it into the fixture's controller and look at what it leaves in the services: its registered
 * library, its dump, its selector rules and its use of the heaps. Others run readelf on the binary
 * to check what it exports, needs and imports. Several expectations depend on the pointer size, as
 * only a build with 4-byte pointers counts as a deliverable.
 */
#include "host/Module.h"

#include <dlfcn.h>
#include <gmock/gmock.h>

#include "host/os/System.h"
#include "host/services/ConfigService.h"
#include "host/services/Services.h"
#include "host/services/TechnologyPackages.h"
#include "tests/support/Configurations.h"
#include "tests/system/Allocations.h"
#include "tests/system/Rig.h"

namespace {

using testing::ElementsAre;
using testing::FieldsAre;

constexpr bool kIsDeliverable = sizeof(void*) == 4;

class ModuleTest : public test::HostTest {
protected:
    // Looks from two sides, the list of registered libraries and the dump of the component, so
    // that a start or an exit that does only half its work is noticed.
    void expectStarted(bool started) {
        EXPECT_EQ(services.technologyPackages().libraries().size(), started ? 1U : 0U);
        EXPECT_EQ(services.dump("VnData").empty(), !started);
    }

    host::Services& services = controller.services();
};

using RecordingModuleTest = test::RigTest;

TEST_F(ModuleTest, StartsAgainAfterAnExitAndAfterAnUnload) {
    // The second pass shows that an unload leaves nothing behind that keeps the module from
    // starting again.
    for (int load = 0; load < 2; ++load) {
        controller.load(VNDATA_MODULE);
        expectStarted(true);
        EXPECT_EQ(controller.module().exit(1), 0);
        expectStarted(false);
        EXPECT_EQ(controller.module().init(0x8000), 0);
        expectStarted(true);
        controller.unload();
        expectStarted(false);
        // With RTLD_NOLOAD, dlopen() loads nothing and returns a handle only if the library is
        // still resident, so null proves that it was really unmapped.
        EXPECT_EQ(dlopen(VNDATA_MODULE, RTLD_NOW | RTLD_NOLOAD), nullptr);
    }
}

TEST_F(ModuleTest, TellsItsNameAndVersion) {
    controller.load(VNDATA_MODULE);
    EXPECT_THAT(
        services.technologyPackages().versions(),
        ElementsAre(FieldsAre("vornServices", VNDATA_PACKAGE_VERSION, 0x40900407, "$vorn")));
    EXPECT_THAT(services.technologyPackages().libraries(),
                ElementsAre(FieldsAre("vornServices", "VnData", VNDATA_VERSION)));
    // The pattern must match the whole dump, so an additional line fails the test too. Only the
    // values that may differ between runs or builds, such as the UID, are left open.
    EXPECT_THAT(services.dump("VnData"), testing::MatchesRegex(R"(BaseInfo
  Name: VnData
  Classification: 3145729
  UID: [0-9]+
  RefCnt: [0-9]+
  LibraryInfo
    Name: VnData
    Version: )" VNDATA_VERSION R"(
    Properties
      Property
        Name: Shared
        Value: [-.a-z0-9]+
      Property
        Name: Library
        Value: [-.a-z0-9]+
)"));
}

TEST_F(ModuleTest, DefinesItsSelectorsAndHasThePasswordsProtected) {
    controller.load(VNDATA_MODULE);
    const auto rules = services.configuration().selectorRules();
    ASSERT_EQ(rules.size(), 6U);
    EXPECT_THAT(rules[1], FieldsAre("vndatarecorder/DataRecorder/Format/FileType", "1", "PDF"));

    // Searches the stored file itself, since a password must not appear there in plain text.
    services.configuration().store("Link", test::unusualConfiguration());
    const std::string stored = test::readFile(services.configuration().path("Link"));
    EXPECT_EQ(stored.find(test::kOwnerPassword), std::string::npos);
    EXPECT_EQ(stored.find(test::kUserPassword), std::string::npos);
}

// Without the key the module still starts and defines its selectors, but storing a configuration
// that has passwords must throw.
TEST_F(ModuleTest, DeclaresNoPasswordsWithoutItsKey) {
    controller.system().settings().remove(LibrarySetting::SecurePropertiesKey);
    controller.load(VNDATA_MODULE);
    EXPECT_EQ(services.configuration().selectorRules().size(), 6U);
    EXPECT_ANY_THROW(services.configuration().store("Link", test::unusualConfiguration()));
}

TEST_F(ModuleTest, ADeliverableTakesSmallBlocksFromTheRealTimeHeapAndReturnsThemAll) {
    const host::Heap& heap = controller.system().memory().realTimeHeap();
    // Taken before the load, so that the comparison after the unload covers the module's start as
    // well as the block.
    const size_t before = heap.bytesInUse();
    controller.load(VNDATA_MODULE);

    const size_t allocations = heap.allocations();
    struct VnDataRecorderConfig block = {};
    block.Enable = true;
    controller.cycle([&] { VnDataRecorderConfig(&block); });
    controller.finishBackground();
    // Compares two truths: a deliverable must have allocated from this heap during the call, and
    // any other build must not have.
    EXPECT_EQ(heap.allocations() > allocations, kIsDeliverable);

    controller.unload();
    EXPECT_EQ(heap.bytesInUse(), before);
}

TEST_F(RecordingModuleTest, ADeliverableTakesALargeBufferFromTheMemoryAllocator) {
    const host::Heap& allocator = controller.system().memory().allocator();
    config.PowerFailSafe = false;  // else the buffer is a data object of the system's
    // The two sizes lie on either side of the limit: 97 KB must leave the allocator untouched,
    // while 98 KB must take 98 * 1024 + 8 = 100360 bytes from it in a deliverable.
    for (const auto& [kilobytes, isLarge] : {std::pair{97, false}, {98, true}}) {
        config.BufferSize = kilobytes;
        enable();
        EXPECT_EQ(allocator.bytesInUse(), isLarge && kIsDeliverable ? kilobytes * 1024U + 8 : 0);
        disable();
        EXPECT_EQ(allocator.bytesInUse(), 0U);
    }
}

TEST(Module, ASteadyCycleAllocatesNothing) {
    EXPECT_EQ(test::allocationsInCycles(10000), 0U);
}

TEST(Module, ExportsTheSixBlocksAndTheTwoEntriesAndNothingElse) {
    // Keeps the dynamic symbols that are visible outside and defined here, as UND marks imports.
    // LC_ALL=C sorts by bytes, capitals first, whatever the machine's locale, and xargs joins the
    // names into one line.
    const auto exports = test::runCommand(
        "readelf -W --dyn-syms " VNDATA_MODULE
        " | awk '$5 ~ /GLOBAL|WEAK|UNIQUE/ && $7 != \"UND\" { print $8 }' | LC_ALL=C sort | xargs");
    EXPECT_EQ(exports.output,
              "VnDataRecorder VnDataRecorderConfig VnDataRegPar VnDataRegParLimits "
              "VnDataStatisticsUI VnDataTableUI lib_init libraryExit\n");
}

TEST_F(ModuleTest, ADeliverableNeedsOnlyTheCLibraryAndNoneOfItsMemory) {
    if (kIsDeliverable) {
        // The second grep drops the C library, the maths library and the loader, so any output
        // names a dependency too many.
        const auto needed = test::runCommand(
            "readelf -d " VNDATA_MODULE " | grep NEEDED | grep -vE '\\[(lib[cm]\\.so|ld-linux)'");
        EXPECT_EQ(needed.output, "");
        const auto imports = test::runCommand("readelf -W --dyn-syms " VNDATA_MODULE);
        // The space before the name and the @ of the symbol version after it keep the pattern from
        // matching tlsf_malloc, which must be imported.
        EXPECT_THAT(imports.output, testing::HasSubstr("tlsf_malloc"));
        EXPECT_THAT(imports.output,
                    testing::Not(testing::ContainsRegex(
                        " (malloc|calloc|realloc|free|aligned_alloc|posix_memalign|strdup)@")));
    }
}

}  // namespace
