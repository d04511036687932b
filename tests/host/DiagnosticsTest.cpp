#include "host/services/Diagnostics.h"

#include "tests/host/ServicesTest.h"

namespace test {
namespace {

using host::EventRecord;
using testing::HasSubstr;
using vorn::Log::EventRef;
namespace Code = vorn::Code;

using DiagnosticsTest = ServicesTest;

TEST_F(DiagnosticsTest, AnEventIsKeptWithItsArgumentsAndJournalledByName) {
    host::Diagnostics& diagnostics = services.diagnostics();
    const EventRef cause(diagnostics.create(Code::kNoPdfService, nullptr, "vorn.Pdf"));
    const EventRef event(diagnostics.create(vnDATA_ERR_FILE_SYSTEM, registryOf("Link"), nullptr));
    event.with(Code::kUnknownDevice, -1, 7U, 2.5, "Log.csv")->linkParent(cause.pointer());
    diagnostics.send(event.pointer());

    const EventRecord expected{vnDATA_ERR_FILE_SYSTEM,
                               "Link",
                               {Code::kUnknownDevice, -1, 7U, 2.5, "Log.csv"},
                               Code::kNoPdfService};
    EXPECT_THAT(diagnostics.events(), testing::ElementsAre(expected));
    EXPECT_EQ(event->registry.get(), registryOf("Link").get());
    EXPECT_THAT(journal(), HasSubstr("error vnDATA_ERR_FILE_SYSTEM (0xC092C005) from Link: "
                                     "UnknownDevice (0xC000513E), -1, 7, 2.5, \"Log.csv\"; "
                                     "caused by NoPdfService (0xC0900D52)\n"));
}

TEST_F(DiagnosticsTest, OnlyTheLatestAreKeptButAllAreCounted) {
    host::Diagnostics& diagnostics = services.diagnostics();
    constexpr uint32_t kSent = host::Diagnostics::kRemembered + 5;
    for (uint32_t i = 0; i < kSent; ++i) {
        diagnostics.send(
            EventRef(diagnostics.create(Code::kDebugText, nullptr, nullptr)).with(i).pointer());
    }
    EXPECT_EQ(diagnostics.count(Code::kDebugText), kSent);
    EXPECT_EQ(diagnostics.events(Code::kDebugText).front(),
              (EventRecord{Code::kDebugText, "", {5U}}));
}

}  // namespace
}  // namespace test
