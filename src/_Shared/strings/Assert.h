#pragma once

#include <cstdint>

namespace vorn {

// Reports a broken expectation to the error log. The `fail` forms then stop the controller; the
// `log` forms go on. With a null text each does nothing.
struct Assert {
    static void fail(const char* expression, const char* file, uint32_t line);
    static void log(const char* expression, const char* file, uint32_t line);

    static void failIfNotIdleContext(const char* file, uint32_t line);
    static void logIfNotIdleContext(const char* file, uint32_t line);
    static void failIfNotCyclicContext(const char* file, uint32_t line);
};

}  // namespace vorn
