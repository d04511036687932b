#include <thread>

#include "host/services/Display.h"
#include "tests/host/ServicesTest.h"

namespace test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using Tevik::Pointer;
using vorn::IRegistry;
using vorn::IService;

constexpr uintptr_t kLibrary = 1;

// Tells `note` of each step in its life.
struct Service : vorn::ServiceBase<IService> {
    using Note = std::function<void(const char*)>;

    Service(const char* name, Note note) : ServiceBase(name), note(std::move(note)) {}
    ~Service() override { note("deleted"); }

    void onRegistration(IRegistry* registry) override {
        EXPECT_FALSE(registry->findService(getInstanceName(), true));
        ServiceBase::onRegistration(registry);
        note("registered");
    }
    void onUnregistration(IRegistry* registry) override {
        ServiceBase::onUnregistration(registry);
        note("unregistered");
    }

    Note note;
};

Pointer<IService> service(
    const char* name, Service::Note note = [](const char*) {}) {
    return Pointer<IService>(new Service(name, std::move(note)));
}

class RegistryTest : public ServicesTest {
protected:
    Pointer<IRegistry> addChild(const char* name) {
        auto child = factory->create(name);
        EXPECT_EQ(link->registerService(child, 0), 0);
        return child;
    }

    Pointer<IRegistry> link = registryOf("Link");
    Pointer<vorn::IRegistryFactory> factory = find<vorn::IRegistryFactory>();
};

TEST_F(RegistryTest, ALinkLeadsToItsRegistry) {
    const VnComIdentType value = controller.link("Link");
    EXPECT_GT(value.Internal[0], 2U);
    EXPECT_EQ(value.Internal[1], vorn::linkCheckWord(value.Internal[0]));
    EXPECT_STREQ(link->getInstanceName(), "Link");
    EXPECT_EQ(registryOf("Link").get(), link.get());
    EXPECT_NE(registryOf("Other").get(), link.get());
    EXPECT_EQ(LookUpServiceHandle(3), nullptr);
}

TEST_F(RegistryTest, AListenerHearsOfAllThatItMayReachAtOnceAndLater) {
    const auto child = addChild("Table");
    Listener above;
    Listener below;
    link->registerService(service("Early"), kLibrary);
    link->addServiceCallback(&above);
    child->addServiceCallback(&below);
    EXPECT_THAT(below.heard, testing::IsSupersetOf({"Early", host::Display::kName}));

    above.heard = below.heard = {};
    link->registerService(service("Late"), kLibrary);
    child->registerService(service("Own"), kLibrary);
    services.withdraw(host::Display::kName);
    services.offer(host::Display::kName);
    EXPECT_THAT(above.heard, ElementsAre("Late", host::Display::kName));
    EXPECT_THAT(below.heard, ElementsAre("Late", "Own", host::Display::kName));

    EXPECT_FALSE(child->findService("Late", true));
    EXPECT_TRUE(child->findService("Late", false));
}

TEST_F(RegistryTest, AListenerThatIsRemovedDuringANoticeHearsNoMore) {
    Listener first;
    auto second = std::make_unique<Listener>();
    Listener third;
    for (Listener* listener : {&first, second.get(), &third}) {
        link->addServiceCallback(listener);
    }
    first.onNotice = [&] {
        link->removeServiceCallback(&first);
        link->removeServiceCallback(second.get());
        second.reset();
    };
    link->registerService(service("A"), kLibrary);
    link->registerService(service("B"), kLibrary);
    EXPECT_EQ(first.heard.back(), "A");
    EXPECT_THAT(third.heard, testing::IsSupersetOf({"A", "B"}));
}

TEST_F(RegistryTest, RemovalWaitsForReferencesAndKeepsTheLinkUsable) {
    Names log;
    Listener listener;
    Listener weakReference;
    weakReference.onNotice = [&] { log.emplace_back("going away"); };
    com.addServiceRef(&weakReference);
    link->addServiceCallback(&listener);
    addChild("Table");

    auto held = service("Recorder", [&](const char* step) { log.emplace_back(step); });
    ASSERT_EQ(link->registerService(held, kLibrary), 0);
    EXPECT_LT(link->registerService(held, kLibrary), 0);
    EXPECT_NE(link->remove(), 0);
    EXPECT_TRUE(link->findService("Recorder", true));

    held = nullptr;
    EXPECT_EQ(link->remove(), 0);
    EXPECT_THAT(log, ElementsAre("registered", "going away", "unregistered", "deleted"));

    EXPECT_EQ(link->registerService(service("Recorder"), kLibrary), 0);
    EXPECT_THAT(listener.heard, Contains("Recorder").Times(2));
    EXPECT_TRUE(link->findChild("Table"));
}

TEST_F(RegistryTest, AChildStaysValidAndIsUsedAgainOnlyWhenNothingCountsIt) {
    auto child = addChild("Table");
    const IRegistry* address = child.get();
    child->registerService(service("Component"), kLibrary);

    const auto twin = factory->create("Table");
    EXPECT_LT(link->registerService(twin, 0), 0);
    factory->destroy(twin.get());
    EXPECT_EQ(twin->remove(), 0);
    EXPECT_EQ(link->findChild("Table").get(), address);

    EXPECT_EQ(child->remove(), 0);
    EXPECT_EQ(child->getParent()->removeChild(child), 0);
    EXPECT_LT(link->removeChild(child), 0);
    EXPECT_FALSE(child->getParent());
    EXPECT_FALSE(link->findChild("Table"));
    EXPECT_NE(factory->create("Table").get(), address);

    child = nullptr;
    EXPECT_EQ(factory->create("Table").get(), address);
}

TEST(RegistryLifeTest, CyclesGoOnWhileAServiceIsSetUpAndTakenDown) {
    const TemporaryDirectory directory;
    host::Controller controller({.directory = directory.path(), .time = host::Time::Simulated});
    const auto link = vorn::serviceCast<IRegistry>(controller.link("Link").Internal[0]);
    std::atomic<int> cycles = 0;
    std::atomic<bool> done = false;
    const auto awaitCycle = [&](const char* /*step*/) {
        for (const int seen = cycles; cycles == seen;) {
            std::this_thread::yield();
        }
    };
    const auto body = [&] {
        link->registerService(service("Slow", awaitCycle), kLibrary);
        EXPECT_EQ(link->remove(), 0);
        done = true;
        return 0;
    };
    controller.services().com().postJob(new Function(body), nullptr, true, 0);
    while (!done) {
        controller.cycle([&] {
            link->findService("Slow", true);
            ++cycles;
        });
    }
    controller.finishBackground();
}

TEST(RegistryLifeTest, WhatIsStillRegisteredGoesWithTheController) {
    Names log;
    {
        const TemporaryDirectory directory;
        host::Controller controller(steppedOptions(directory.path()));
        vorn::serviceCast<IRegistry>(controller.link("Link").Internal[0])
            ->registerService(service("Left", [&](const char* step) { log.emplace_back(step); }),
                              kLibrary);
    }
    EXPECT_THAT(log, ElementsAre("registered", "unregistered", "deleted"));
}

}  // namespace
}  // namespace test
