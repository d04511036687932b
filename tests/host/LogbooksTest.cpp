#include <algorithm>
#include <thread>

#include "tests/host/SystemTest.h"

namespace test {
namespace {

using host::Journal;
using host::Logbooks;
using testing::ElementsAre;
using testing::EndsWith;
using testing::FieldsAre;
using vorn::Code::kOutOfMemory;
using vorn::Os::kEventBlobFormat;

using LogbooksTest = SystemTest;
using JournalTest = SystemTest;

std::string describe(int32_t eventId, const void* data, uint32_t size) {
    char text[100];
    const uint32_t provider = evdescInitializeProvider(0);
    const int32_t length = evdescGetFromEventId(provider, text, sizeof text, eventId, "en", data,
                                                size, kEventBlobFormat);
    evdescDeInitializeProvider(provider);
    return length < 0 ? "none" : std::string(text, length);
}

TEST_F(LogbooksTest, AnEventReachesItsLogbookAndTheJournalWithItsArguments) {
    char buffer[200];
    EventBlob* blob = evblobCreateToBuffer(buffer, sizeof buffer, kEventBlobFormat);
    evblobAddInt32(blob, -5);
    evblobAddUint32(blob, UINT32_MAX);
    evblobAddDouble(blob, 0.1);
    evblobAddString(blob, "text");
    evblobAddQuantity(blob, 2.5, 7, "bar");
    uint32_t id = 0;
    EXPECT_EQ(eventLogWrite(eventLogHandleGet("$vorn"), kOutOfMemory, 9, 0, kEventBlobFormat,
                            evblobGetSize(blob), buffer, "Link", &id),
              0);
    ERRxwarning(50000, 3, "two\nlines");

    const std::string arguments = "-5, 4294967295, 0.1, text, 2.5 bar";
    EXPECT_NE(id, 0U);
    EXPECT_THAT(system->logbooks().records("$vorn"),
                ElementsAre(FieldsAre(id, kOutOfMemory, 9, "Link", arguments)));
    EXPECT_THAT(system->logbooks().warnings(), ElementsAre(FieldsAre(50000, 3, "two\nlines")));
    system.reset();
    EXPECT_EQ(readFile(directory.path() / "events.log"),
              "2024-03-07 05:04:03.000 $vorn 0xC0900414 OutOfMemory Link " + arguments +
                  "\n2024-03-07 05:04:03.000 warning 50000 (3): two lines\n");
}

TEST_F(LogbooksTest, ALogbookKeepsItsLatestRecords) {
    EXPECT_EQ(eventLogHandleGet("$qylogsys"), eventLogIdToHandle(0));
    EXPECT_EQ(eventLogHandleGet("$other"), 0U);
    for (int32_t event = 1; event <= 1000; ++event) {
        eventLogWrite(eventLogIdToHandle(0), event, 0, 0, 0, 0, nullptr, nullptr, nullptr);
    }
    const auto records = system->logbooks().records();
    ASSERT_EQ(records.size(), Logbooks::kCapacity);
    EXPECT_EQ(records.back().eventId, 1000);
    EXPECT_TRUE(std::ranges::is_sorted(records, {}, &Logbooks::Record::eventId));
}

TEST(EventBlobTest, TakesOnlyWhatFitsAndIsReadOnlyWithinItsSize) {
    char buffer[15];
    EventBlob* blob = evblobCreateToBuffer(buffer, sizeof buffer, kEventBlobFormat);
    EXPECT_EQ(evblobAddInt32(blob, 1), 0);
    EXPECT_LT(evblobAddString(blob, "large"), 0);
    EXPECT_EQ(evblobAddString(blob, "fits"), 0);
    EXPECT_EQ(describe(kOutOfMemory, buffer, evblobGetSize(blob)), "OutOfMemory: 1, fits");
    EXPECT_EQ(describe(1234, buffer, evblobGetSize(blob)), "none");
    for (uint32_t size = 0; size < sizeof buffer; ++size) {
        const std::vector<char> cut(buffer, buffer + size);
        EXPECT_THAT(describe(kOutOfMemory, cut.data(), size), Not(testing::HasSubstr("fit")));
    }
}

TEST(ErrorLogTest, AFatalErrorIsPrintedAndStopsTheProcess) {
    EXPECT_DEATH(ERRxfatal(9130, 0, "the reason"), "fatal error 9130 .*the reason");
}

TEST_F(JournalTest, QueueAndFileAreBounded) {
    Journal& journal = system->journal();
    for (int round = 0; round < 5; ++round) {
        for (size_t line = 0; line < Journal::kQueueLength + 3; ++line) {
            journal.write(std::string(2 * Journal::kLineLength, 'x'));
        }
        journal.flush();
        EXPECT_LE(file_size(journal.path()), Journal::kFileLength);
    }
    EXPECT_THAT(readFile(journal.path()), EndsWith("lines left out: 3\n"));
    EXPECT_TRUE(exists(directory.path() / "events.log.1"));
}

TEST_F(JournalTest, NoLineIsLostWhileAnotherThreadFlushes) {
    Journal& journal = system->journal();
    std::thread writer([&] {
        for (int line = 0; line < 1000; ++line) {
            journal.write("line");
        }
    });
    for (int round = 0; round < 1000; ++round) {
        journal.flush();
    }
    writer.join();
    journal.flush();
    EXPECT_EQ(std::ranges::count(readFile(journal.path()), '\n'), 1000);
}

}  // namespace
}  // namespace test
