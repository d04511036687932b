#pragma once

#include <chrono>
#include <filesystem>

#include "VnData.h"

namespace host {

enum class Time {
    Real,       // a cycle waits until it is due
    Simulated,  // a cycle runs at once and moves every clock on by the cycle time
};

enum class Background {
    Thread,   // beside the cyclic task
    Stepped,  // only when the program asks for it, between cycles
};

// How a controller is set up.
struct Options {
    // Holds all of the controller's state. A start on one that was used is a warm restart.
    std::filesystem::path directory = {};
    std::chrono::microseconds cycleTime = std::chrono::milliseconds(10);
    Time time = Time::Real;
    Background background = Background::Thread;
    DATE_AND_TIME simulatedStart = 1709787843;  // 2024-03-07 05:04:03
};

}  // namespace host
