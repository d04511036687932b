#include "host/services/Alarms.h"

#include <llvm/ADT/SmallString.h>

#include <mutex>
#include <utility>

#include "host/os/Journal.h"
#include "platform/Clocks.h"

namespace host {

namespace {

constexpr uint32_t kMinute = 60'000;
constexpr uint64_t kLinesPerMinute = 10;

template <class Map>
auto& findOrAdd(Map& map, std::string_view name) {
    const auto found = map.find(name);
    return found != map.end() ? found->second : map[std::string(name)];
}

}  // namespace

AlarmState Alarms::state(std::string_view registry, std::string_view name) const {
    const std::scoped_lock guard(section_);
    const auto ofRegistry = alarms_.find(registry);
    if (ofRegistry == alarms_.end()) {
        return {};
    }
    const auto alarm = ofRegistry->second.find(name);
    return alarm != ofRegistry->second.end() ? alarm->second.state : AlarmState{};
}

void Alarms::set(std::string_view registry, std::string_view name, std::string_view detail) {
    const std::scoped_lock guard(section_);
    Alarm& alarm = find(registry, name);
    alarm.state.isSet = true;
    ++alarm.state.sets;
    alarm.state.detail = detail;
    report(registry, name, alarm);
}

void Alarms::reset(std::string_view registry, std::string_view name) {
    const std::scoped_lock guard(section_);
    Alarm& alarm = find(registry, name);
    ++alarm.state.resets;
    if (std::exchange(alarm.state.isSet, false)) {
        report(registry, name, alarm);
    }
}

Alarms::Alarm& Alarms::find(std::string_view registry, std::string_view name) {
    return findOrAdd(findOrAdd(alarms_, registry), name);
}

void Alarms::report(std::string_view registry, std::string_view name, Alarm& alarm) {
    const auto now = static_cast<uint32_t>(clock_ms());
    if (alarm.changesThisMinute == 0 || now - alarm.minuteStart >= kMinute) {
        alarm.minuteStart = now;
        alarm.changesThisMinute = 0;
    }
    if (++alarm.changesThisMinute > kLinesPerMinute) {
        return;
    }
    llvm::SmallString<Journal::kLineLength> line{"alarm ", name, " of ", registry};
    line += alarm.state.isSet ? " set" : " reset";
    if (alarm.state.isSet && !alarm.state.detail.empty()) {
        line.append({": ", alarm.state.detail});
    }
    if (alarm.changesThisMinute == kLinesPerMinute) {
        line += "; its further changes in this minute are left out";
    }
    journal_.write(line.str());
}

}  // namespace host
