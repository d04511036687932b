#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "host/os/CriticalSection.h"

namespace host {

class Journal;

struct AlarmState {
    bool isSet = false;
    uint64_t sets = 0;
    uint64_t resets = 0;
    std::string detail = {};  // of the last setting

    bool operator==(const AlarmState&) const = default;
};

// The alarms of all registries, whichever kind of alarm system raised them. For any thread. Only
// an alarm's first change allocates, and one that keeps changing gets a few journal lines a minute.
class Alarms {
public:
    explicit Alarms(Journal& journal) : journal_(journal) {}

    // An alarm that is addressed by index has its number for a name.
    AlarmState state(std::string_view registry, std::string_view name) const;

    void set(std::string_view registry, std::string_view name, std::string_view detail = {});
    void reset(std::string_view registry, std::string_view name);

private:
    struct Alarm {
        AlarmState state;
        uint32_t minuteStart = 0;
        uint64_t changesThisMinute = 0;
    };

    template <class T>
    using ByName = std::map<std::string, T, std::less<>>;

    Alarm& find(std::string_view registry, std::string_view name);
    void report(std::string_view registry, std::string_view name, Alarm& alarm);

    Journal& journal_;
    mutable CriticalSection section_;
    ByName<ByName<Alarm>> alarms_;
};

}  // namespace host
