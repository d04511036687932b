#include "_Shared/strings/Assert.h"

#include <llvm/ADT/SmallString.h>

#include "_Shared/strings/Strings.h"
#include "platform/Logbooks.h"
#include "platform/Tasks.h"

namespace vorn {

namespace {

constexpr uint16_t kAssertionFailed = 9109;
constexpr const char* kExpectedIdle = "Expected call from idle context but was from cyclic context";
constexpr const char* kExpectedCyclic =
    "Expected call from cyclic context but was from idle context";

enum class Then { GoOn, Stop };

void report(const char* expression, const char* file, uint32_t line, Then then) {
    if (expression == nullptr || file == nullptr) {
        return;
    }
    llvm::SmallString<256> text({file, ":"});
    appendUnsignedNumber(text, line);
    text.append({":", expression});
    ERRxwarning(kAssertionFailed, line, text.c_str());
    if (then == Then::Stop) {
        ERRxfatal(kAssertionFailed, line, text.c_str());
    }
}

}  // namespace

void Assert::fail(const char* expression, const char* file, uint32_t line) {
    report(expression, file, line, Then::Stop);
}

void Assert::log(const char* expression, const char* file, uint32_t line) {
    report(expression, file, line, Then::GoOn);
}

void Assert::failIfNotIdleContext(const char* file, uint32_t line) {
    if (TcIsCyclicContext(0)) {
        fail(kExpectedIdle, file, line);
    }
}

void Assert::logIfNotIdleContext(const char* file, uint32_t line) {
    if (TcIsCyclicContext(0)) {
        log(kExpectedIdle, file, line);
    }
}

void Assert::failIfNotCyclicContext(const char* file, uint32_t line) {
    if (!TcIsCyclicContext(0)) {
        fail(kExpectedCyclic, file, line);
    }
}

}  // namespace vorn
