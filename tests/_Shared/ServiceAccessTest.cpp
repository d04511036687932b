// The thin ways to the controller's services: weak references, configurations and texts.
#include "_Shared/configuration/ConfigReaderWriter.h"
#include "_Shared/services/WeakServiceRef.h"
#include "_Shared/texts/TextSystem.h"
#include "host/services/Dump.h"
#include "host/services/Texts.h"
#include "tests/_Shared/FrameworkTest.h"

namespace vorn {
namespace {

using ServiceAccessTest = test::FrameworkTest;

TEST_F(ServiceAccessTest, AServiceObjectAnswersForItsKindAndGoesOnlyWhenNoOneCountsIt) {
    // Static because it is read after the object is gone, and because a local class cannot use
    // automatic variables of the function around it.
    static bool alive;
    struct Marked : ServiceBase<IComponentService> {
        Marked() : ServiceBase("Marked") { alive = true; }
        ~Marked() override { alive = false; }
        bool isActive() override { return false; }
    };
    auto* service = new Marked;
    EXPECT_TRUE(service->hasInterface(IComponentService::id_));
    EXPECT_TRUE(service->hasInterface(IService::id_));
    // The version alone is not enough: with the same version and a hash that is off by one, the
    // answer is no.
    EXPECT_FALSE(
        service->hasInterface({IComponentService::id_.version, IComponentService::id_.hash + 1}));
    EXPECT_FALSE(service->hasInterface(IComService::id_));

    service->acquire();
    EXPECT_THAT(host::dumpOf(*service), testing::HasSubstr("RefCount: 1\n"));
    // remove returns the references still held and destroys the object only when there are none.
    // With one left it survives; after the release the second call returns 0 and deletes it, so
    // the pointer must not be used from then on.
    EXPECT_EQ(service->remove(), 1);
    EXPECT_TRUE(alive);
    service->release();
    EXPECT_EQ(service->remove(), 0);
    EXPECT_FALSE(alive);
}

TEST_F(ServiceAccessTest, AWeakReferenceHoldsItsOwnKindUncountedUntilItGoes) {
    WeakServiceRef<ITextService> reference;
    reference.assign(&services.texts());
    // A service of another kind empties the reference instead of leaving the former one in it.
    reference.assign(&services.diagnostics());
    EXPECT_EQ(reference.get(), nullptr);

    reference.assign(&services.texts());
    services.withdraw(IDiagnosticService::kName);
    EXPECT_EQ(reference.lock().get(), &services.texts());
    // Dropping the only reference taken here brings the count to 0, so neither the weak reference
    // nor the finished lock holds one.
    services.texts().acquire();
    EXPECT_EQ(services.texts().release(), 0);

    // Withdrawing the service itself clears the reference, while the withdrawal of another one
    // above left it alone.
    services.withdraw(ITextService::kName);
    EXPECT_EQ(reference.get(), nullptr);
}

TEST_F(ServiceAccessTest, OnlyAWriterWithATypeCreatesAConfiguration) {
    EXPECT_EQ(ConfigReader("Link", "DataRecorder").status(), Code::kUnknownConfiguration);
    // Without a type the writer opens nothing, and with one it creates the configuration that the
    // reader above could not find.
    EXPECT_EQ(ConfigWriter("Link", "DataRecorder", nullptr).section(), nullptr);

    ConfigWriter writer("Link", "DataRecorder", "vndatarecorder");
    ASSERT_NE(writer.section(), nullptr);
    EXPECT_EQ(writer.save(), 0);
    // Saving closes the section, but the writer can still delete the configuration later.
    EXPECT_EQ(writer.section(), nullptr);

    ConfigReader reader("Link", "DataRecorder");
    ASSERT_EQ(reader.status(), 0);
    // With a section already open, another name is accepted but changes nothing: MaxFileSize still
    // reads 1000.
    EXPECT_EQ(reader.accessSection("Other"), 0);
    EXPECT_EQ(reader.section()->property("MaxFileSize").asUint(0), 1000U);
    // A section that was not found can still be asked; its properties are just not set.
    EXPECT_FALSE(ConfigReader("Link", "Other").section()->property("MaxFileSize").isSet());

    EXPECT_EQ(writer.deleteConfiguration(), 0);
    EXPECT_EQ(ConfigReader("Link").accessSection("DataRecorder"), Code::kNoSectionOpen);
}

TEST_F(ServiceAccessTest, TextsReplaceWhatEachKindOfDestinationHeld) {
    services.texts().add("Lib/Units", "Meter", "de", "abcdef");
    TextOptions options;
    options.setLanguage("de");
    TextSystem texts(options);

    std::string text = "old";
    // Four bytes are only the inline room; the text of eight characters makes it grow. The plain
    // array cannot, and keeps three characters and the terminator.
    llvm::SmallString<4> small("old");
    char array[4] = "old";
    EXPECT_EQ(texts.getText("", "Lib/Units/Meter", text), 0);
    EXPECT_EQ(texts.formatText("<{$Lib/Units/Meter}>", small), 0);
    EXPECT_EQ(texts.getText("Lib/Units", "Meter", array), 0);
    // An empty destination is no error.
    EXPECT_EQ(texts.formatText("no room", llvm::MutableArrayRef<char>()), 0);
    EXPECT_EQ(text, "abcdef");
    EXPECT_STREQ(small.c_str(), "<abcdef>");
    EXPECT_STREQ(array, "abc");

    // No separator, nothing before it and nothing after it.
    for (const char* malformed : {"Meter", "/Meter", "Units/"}) {
        EXPECT_EQ(texts.getText("", malformed, text), Code::kBadArgument) << malformed;
    }
}

TEST_F(ServiceAccessTest, ArgumentsReachTheTextService) {
    struct : ITextArgumentProvider {
        // Answers 7 whatever the index, so the placeholder turns into that text.
        Status getArgument(uint32_t /*index*/, ITextObserver& observer) override {
            observer.onText("7");
            return 0;
        }
    } arguments;
    std::string text;
    EXPECT_EQ(TextSystem::current().formatText("{0} m", text, arguments), 0);
    EXPECT_EQ(text, "7 m");
}

TEST_F(ServiceAccessTest, WithoutItsServiceEveryOperationSaysSo) {
    services.withdraw(IConfigService::kName);
    services.withdraw(ITextService::kName);

    ConfigWriter writer("Link", "DataRecorder", "vndatarecorder");
    std::string text = "old";
    for (const Status status :
         {ConfigReader("Link", "DataRecorder").status(), writer.status(), writer.save(),
          writer.accessSection("DataRecorder"), writer.deleteConfiguration(),
          TextSystem().getText("", "malformed", text), TextSystem().formatText("new", text)}) {
        EXPECT_EQ(status, Code::kServiceMissing);
    }
    EXPECT_EQ(text, "old");
}

}  // namespace
}  // namespace vorn
