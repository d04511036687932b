/*
 * Counts heap allocations by standing in front of the C library's allocation functions, or by the
 * sanitizer's hook, and uses the count to measure the cyclic part of a full recording. The
 * recording first runs in, then each cycle is measured alone and added to one of two sums, by
 * whether it left a background job waiting.
 */
#include "tests/system/Allocations.h"

#include "host/services/Display.h"
#include "host/services/Scheduler.h"
#include "tests/system/Rig.h"

namespace {

// Each thread has its own count, so allocations on other threads do not enter the measurement. The
// constant initial value needs no code at run time, which matters for a variable that malloc
// itself touches.
thread_local size_t allocations = 0;

}  // namespace

// Every heap ends at the C library, or at a sanitizer that stands in for it.
// NOLINTBEGIN(bugprone-reserved-identifier,readability-inconsistent-declaration-parameter-name)
extern "C" {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

// The sanitizer's runtime calls this by its name for the blocks it hands out, so its own malloc
// stays in place.
[[gnu::visibility("default")]] void __sanitizer_malloc_hook(const void* /*block*/,
                                                            size_t /*size*/) {
    ++allocations;
}

#else

// The C library's own entry points, which still reach the real heap once the usual names are
// defined below. Calling malloc from these functions would recurse without end.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

#pragma GCC visibility push(default)
void* malloc(size_t size) noexcept {
    ++allocations;
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept {
    ++allocations;
    return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) noexcept {
    ++allocations;
    return __libc_realloc(block, size);
}

void* aligned_alloc(size_t alignment, size_t size) noexcept {
    ++allocations;
    return __libc_memalign(alignment, size);
}
#pragma GCC visibility pop

#endif
}
// NOLINTEND(bugprone-reserved-identifier,readability-inconsistent-declaration-parameter-name)

namespace test {

size_t allocationsInCycles(int cycles) {
    const TemporaryDirectory directory;
    REAL temperatures[12] = {};
    Rig rig(steppedOptions(directory.path()));
    // At 18 characters the name exceeds the 15 that libstdc++ stores inside a std::string, so
    // copying it into a new string in a cycle would show in the count.
    rig.controller.declare("a_rather_long_name", temperatures,
                           host::PvType::array(IecTypeEnum::Real, std::size(temperatures)));
    rig.controller.services().display().setUnit("a_rather_long_name[1]",
                                                vorn::MeasurementSystem::kImperial,
                                                {1.8, 32, "degrees Fahrenheit", ""});
    rig.add("counter");
    rig.addLimited("a_rather_long_name", -1, 90);
    rig.config = VnDataRecorderConfigInitial();
    rig.config.SaveInterval = 2000;
    rig.config.BufferSize = 200;  // rows of 14 entries, up to three a cycle
    rig.config.MaxFileSize = 100;
    rig.config.OverwriteOldestFile = true;
    strcpy(rig.tableScreen.Language, "en|imperial");
    strcpy(rig.statisticsScreen.Language, "en|imperial");
    rig.configuration.Enable = rig.table.Enable = rig.statistics.Enable = true;
    rig.recorder.RecordMode = vnDATA_RECORD_MODE_TIME_TRIG_VAL;
    rig.process = [&] {
        temperatures[0] = static_cast<REAL>(rig.counter % 100);
        rig.recorder.Trigger = rig.counter % 50 == 0;
        rig.tableScreen.Table.StepDown = rig.statisticsScreen.Table.StepRight =
            rig.counter % 7 == 0;
    };
    rig.enable();
    rig.start();
    rig.run(100);  // the host makes room for an alarm when it first hears of it

    size_t steady = 0;
    size_t posting = 0;
    for (int i = 0; i < cycles; ++i) {
        // Only the call itself lies between the two readings. finishBackground comes after them
        // and empties the queue, so a job of one cycle does not make the next one count as
        // posting.
        const size_t before = allocations;
        rig.call();
        const size_t made = allocations - before;
        (rig.controller.services().scheduler().waiting() == 0 ? steady : posting) += made;
        rig.controller.finishBackground();
    }
    // A result of 0 means something only if the recording ran to the end and the counter works.
    // The cycles that post jobs are the proof of the latter, so too few cycles to reach one throw
    // as well.
    if (!rig.recorder.Recording || rig.recorder.Error || posting == 0) {
        throw std::runtime_error("the recording has stopped, or allocations go unseen");
    }
    return steady;
}

}  // namespace test
