#include "bench/Measurements.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "host/services/Scheduler.h"
#include "tests/system/Rig.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
using Times = std::vector<double>;

template <class Work>
double timed(Work work) {
    const auto begin = Clock::now();
    work();
    benchmark::ClobberMemory();
    return std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
}

double percentile(Times times, size_t percent) {
    std::ranges::sort(times);
    return times.at(times.size() * percent / 100);
}

Comparison medians(const Times& measured, const Times& reference) {
    return {percentile(measured, 50), percentile(reference, 50)};
}

// Sleeps until the next millisecond, as a cyclic task would.
void pace() {
    std::this_thread::sleep_until(std::chrono::ceil<std::chrono::milliseconds>(Clock::now()));
}

// REALs of 1 to 10,000 that change in every cycle, each in a cache line of its own.
class Process {
public:
    struct alignas(64) Variable {
        REAL value = 1;
    };

    explicit Process(size_t count) : variables(count) {}

    void change() {
        for (Variable& variable : variables) {
            variable.value = values_(random_);
        }
    }

    std::vector<Variable> variables;

private:
    std::minstd_rand random_;
    std::uniform_real_distribution<REAL> values_{1, 10000};
};

// A power-fail-safe recorder that takes a sample in every call and saves only when it is stopped.
// Its files are in memory.
class Bench : private test::TemporaryDirectory, public Process, public test::Rig {
public:
    explicit Bench(size_t count, host::Background background = host::Background::Stepped)
        : Process(count),
          Rig({.directory = path(), .time = host::Time::Simulated, .background = background}) {
        const auto variable =
            host::PvType::structure(sizeof(Variable), {{"x", 0, IecTypeEnum::Real}});
        controller.declare("pv", variables.data(), host::PvType::array(variable, count));
        config.AutoSave = false;
        config.OverwriteOldestFile = true;
        config.BufferSize = 2400;
    }

    void begin() {
        add("pv");
        enable();
        start();
    }

    // One cycle in which only the recorder is called; answers the time of that call.
    double callRecorder() {
        double time = 0;
        controller.cycle([&] {
            change();
            time = timed([&] { VnDataRecorder(&recorder); });
        });
        if (recorder.Error) {
            throw std::runtime_error("the recorder has failed");
        }
        return time;
    }

    void take(size_t rows) {
        for (size_t i = 0; i < rows; ++i) {
            callRecorder();
        }
    }
};

// The least that a sample can be: two rings of the recorder's size, and the running figures of each
// PV.
class Floor {
public:
    Floor(const Process& process, size_t ringBytes) {
        for (const auto& variable : process.variables) {
            columns_.push_back({&variable.value});
        }
        record_.resize(ringBytes / sizeof(Entry) / columns_.size() * columns_.size());
        view_.resize(record_.size());
    }

    void sample() {
        size_t at = next_;
        for (Column& column : columns_) {
            const REAL value = *column.pv;
            record_[at] = view_[at] = {value, {}};
            ++at;
            column.minimum = std::min<double>(column.minimum, value);
            column.maximum = std::max<double>(column.maximum, value);
            // the running deviation, as a column keeps it
            const double distance = value - column.origin;
            const double lead = column.count * distance - column.distanceSum;
            column.squaredDeviation += lead * lead / (column.count * (column.count + 1));
            column.distanceSum += distance;
            column.count += 1;
        }
        next_ = at == record_.size() ? 0 : at;
    }

private:
    struct Entry {
        REAL value;
        uint32_t zeros[2];
    };
    struct Column {
        const REAL* pv;
        double minimum = 0, maximum = 0, origin = 0, distanceSum = 0, squaredDeviation = 0;
        double count = 1;
    };

    std::vector<Column> columns_;
    std::vector<Entry> record_;
    std::vector<Entry> view_;
    size_t next_ = 0;
};

void printWithSnprintf(const std::vector<REAL>& values, std::string& text,
                       const std::filesystem::path& file) {
    text.clear();
    for (const REAL value : values) {
        char cell[32];
        text.append(cell, snprintf(cell, sizeof cell, "%.16g", value)).push_back(';');
    }
    std::ofstream(file, std::ios::binary) << text;
}

double limitsCycle(size_t count) {
    Bench bench(count);
    std::vector<std::string> names(count);
    for (size_t i = 0; i < count; ++i) {
        names[i] = "pv[" + std::to_string(i) + "].x";
        bench.addLimited(names[i].c_str(), 0, 20000);
    }
    bench.enable();
    bench.start();

    Times times;
    for (int i = 0; i < 3000; ++i) {
        bench.change();
        times.push_back(timed([&] { bench.call(); }));
    }
    if (bench.limits.back().LimitStatus != vnDATA_WITHIN_LIMITS) {
        throw std::runtime_error("the limits are not in force");
    }
    return percentile(times, 50);
}

size_t residentSize() {
    size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages >> pages;
    return pages * sysconf(_SC_PAGESIZE) / 1024;
}

}  // namespace

Comparison sample(size_t count) {
    Bench bench(count);
    Floor floor(bench, bench.config.BufferSize * 1024);
    benchmark::DoNotOptimize(floor);
    bench.begin();
    bench.take(2500);  // once round the ring

    // In turns, so that both meet the machine in the same mood.
    Times calls;
    Times floors;
    for (int turn = 0; turn < 20; ++turn) {
        for (int i = 0; i < 100; ++i) {
            pace();
            calls.push_back(bench.callRecorder());
        }
        for (int i = 0; i < 100; ++i) {
            pace();
            bench.controller.cycle([&] {
                bench.change();
                floors.push_back(timed([&] { floor.sample(); }));
            });
        }
    }
    return medians(calls, floors);
}

Comparison save() {
    Bench bench(100);
    bench.begin();
    std::vector<REAL> values;
    std::string text;
    Times saves;
    Times references;
    for (int turn = 0; turn < 21; ++turn) {
        for (values.clear(); static_cast<double>(values.size()) < kSavedCells;) {
            bench.callRecorder();
            for (const auto& variable : bench.variables) {
                values.push_back(variable.value);
            }
        }
        bench.recorder.Record = false;
        bench.call();
        saves.push_back(timed([&] { bench.controller.finishBackground(); }));
        bench.stop();
        references.push_back(timed([&] { printWithSnprintf(values, text, bench.files / "text"); }));

        std::filesystem::remove(bench.files / "text");
        if (!std::filesystem::remove(bench.files / "Log.csv")) {
            throw std::runtime_error("nothing was saved");
        }
        bench.start();
    }
    return medians(saves, references);
}

// A recording that is stopped and started at once samples while its predecessor is being saved.
Comparison whileSaving(VnDataFileTypeEnum type) {
    Bench bench(100, host::Background::Thread);
    const host::Scheduler& background = bench.controller.services().scheduler();
    bench.config.Format.FileType = type;
    bench.config.MaxNumberOfFiles = 2;
    bench.begin();
    bench.take(2500);

    Times busy;
    Times idle;
    while (busy.size() < 3000) {
        bench.take(type == vnDATA_FILE_TYPE_CSV ? 1900 : 300);
        for (const bool level : {false, true}) {
            bench.recorder.Record = level;
            bench.callRecorder();
        }
        do {
            pace();
            const bool isWorking = background.isWorking();
            const double time = bench.callRecorder();
            if (isWorking) {
                busy.push_back(time);
            }
        } while (background.isWorking() || background.waiting() > 0);

        bench.callRecorder();  // takes the save's result
        while (idle.size() < busy.size()) {
            pace();
            idle.push_back(bench.callRecorder());
        }
    }
    return {percentile(busy, 99), percentile(idle, 99)};
}

Comparison limits() {
    Times many;
    Times few;
    for (int turn = 0; turn < 5; ++turn) {
        many.push_back(limitsCycle(1000));
        few.push_back(limitsCycle(100));
    }
    return medians(many, few);
}

Comparison registration() {
    std::vector<REAL> elements(10000);
    Bench bench(1);
    bench.controller.declare("large", elements.data(),
                             host::PvType::array(IecTypeEnum::Real, 10000));
    bench.controller.declare("small", elements.data(),
                             host::PvType::array(IecTypeEnum::Real, 1000));
    bench.enable();

    const auto registering = [&](const char* name) {
        auto& block = bench.add(name);
        bench.call();
        const double time = timed([&] { bench.controller.finishBackground(); });
        bench.run();
        if (!block.Active) {
            throw std::runtime_error("the registration has failed");
        }
        block.Enable = false;
        bench.run(2);
        return time;
    };
    Times large;
    Times small;
    for (int turn = 0; turn < 41; ++turn) {
        large.push_back(registering("large"));
        small.push_back(registering("small"));
    }
    return medians(large, small);
}

ResidentSizes residentSizes() {
    Bench bench(10);
    bench.config.AutoSave = true;
    bench.config.BufferSize = 1000;
    bench.process = [&] { bench.change(); };
    bench.begin();
    bench.run(100000);
    const size_t early = residentSize();
    bench.run(900000);
    if (bench.recorder.Info.TotalSamples != 1000000) {
        throw std::runtime_error("the long recording has stopped");
    }
    return {early, residentSize()};
}

}  // namespace bench
