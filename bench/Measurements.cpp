/*
 * Times recorder calls, limits blocks, saves and registrations, and sets them beside a reference:
 * a plain loop, a smaller case or an idle phase. A process class owns the changing values and
 * declares them as one PV; a recording joins it to a rig whose controller runs the cycles, and the
 * reference loops read the same memory directly. Measured and reference work take turns, so that a
 * slow phase of the machine falls on both. Several checks throw when a recorder, a block or a save
 * did not do its work, because the time of idle code would look like a good result.
 */
#include "bench/Measurements.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <thread>

#include "host/services/Scheduler.h"
#include "tests/system/Rig.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
using Times = std::vector<double>;

// Runs the work once and answers its time in microseconds, with fractions. ClobberMemory() makes
// the compiler finish the stores of the work before the clock is read again.
template <class Work>
double timed(Work work) {
    const auto begin = Clock::now();
    work();
    benchmark::ClobberMemory();
    return std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
}

// Sorts its own copy, so the caller's times keep their order. The index is rounded down: of 2000
// times, the 99th percentile is at index 1980, the 20th largest; of 21 times, the median is at
// index 10, the middle. An empty list makes at() throw.
double percentile(Times times, size_t percent) {
    std::ranges::sort(times);
    return times.at(times.size() * percent / 100);
}

Comparison medians(const Times& measured, const Times& reference) {
    return {percentile(measured, 50), percentile(reference, 50)};
}

// Sleeps until the next millisecond, as a cyclic task would.
void pace() {
    // The target is the next edge of the clock's millisecond grid, so a call that overruns skips
    // an edge instead of being followed by a burst that catches up.
    std::this_thread::sleep_until(std::chrono::ceil<std::chrono::milliseconds>(Clock::now()));
}

// REALs of 1 to 10,000 that change in every cycle, each in a cache line of its own.
class Process {
public:
    // The alignment also makes sizeof 64, and declare() relies on that as the distance between two
    // array elements.
    struct alignas(64) Variable {
        REAL value = 1;
    };

    explicit Process(size_t count) : variables(count) {}

    void change() {
        for (Variable& variable : variables) {
            variable.value = values_(random_);
        }
    }

    // The reference loops keep pointers to these elements and declare() hands out their address,
    // so the vector must keep its size after construction.
    std::vector<Variable> variables;

private:
    // Seeded by default, so each run of the program goes through the same values.
    std::minstd_rand random_;
    std::uniform_real_distribution<REAL> values_{1, 10000};
};

// A power-fail-safe recorder of the PV "pv" that takes a sample in every call and saves only when
// it is stopped. Its files are in memory. `Process` has the PV, and changes it with change().
template <class Process>
class Recording : private test::TemporaryDirectory, public Process, public test::Rig {
public:
    template <class... Arguments>
    explicit Recording(host::Background background, Arguments... arguments)
        : Process(arguments...),
          Rig({.directory = path(), .time = host::Time::Simulated, .background = background}) {
        // Needs the controller of the rig and the variables of the process. The order of the bases
        // provides both: the directory comes first because the rig takes its path, and the
        // variables exist before the rig and are destroyed after it.
        Process::declare(controller, "pv");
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
        // Stays outside the lambdas because the cycle runs the outer one and the timed call sits
        // inside it. Only the call of the recorder is timed, not the cycle around it.
        double time = 0;
        controller.cycle([&] {
            // Changed before the clock starts, so that the recorder meets new values but the
            // random numbers are not part of its time.
            Process::change();
            time = timed([&] { VnDataRecorder(&recorder); });
        });
        // Without this check, a recorder that gives up early would pass for a very fast one.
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

class RealProcess : public Process {
public:
    using Process::Process;

    // Describes the variables as an array of 64-byte structures with a REAL at offset 0, so that
    // one element is addressed as "pv[3].x" and the padding is skipped.
    void declare(host::Controller& controller, const char* name) {
        const auto variable =
            host::PvType::structure(sizeof(Variable), {{"x", 0, IecTypeEnum::Real}});
        controller.declare(name, variables.data(), host::PvType::array(variable, variables.size()));
    }
};

class Bench : public Recording<RealProcess> {
public:
    explicit Bench(size_t count, host::Background background = host::Background::Stepped)
        : Recording(background, count) {}
};

// 96 variables of seven types and four STRING[80], each in a cache line of its own (a STRING in
// two), that change in every cycle.
class MixedProcess {
public:
    static constexpr size_t kCount = 96;
    static constexpr size_t kTextLength = 80;

    struct alignas(64) Line {
        std::byte bytes[64];
    };
    struct Variable {
        IecTypeEnum type;
        std::byte* at;
    };

    // 92 variables take one line and four take two, which makes 100 lines, or kCount + 4. The
    // vector has its final size from the start, because the variables point into it.
    MixedProcess() : lines_(kCount + 4) {
        static constexpr IecTypeEnum kTypes[] = {
            IecTypeEnum::Real,  IecTypeEnum::Lreal, IecTypeEnum::Dint, IecTypeEnum::Int,
            IecTypeEnum::Udint, IecTypeEnum::Bool,  IecTypeEnum::Time};
        Line* line = lines_.data();
        for (size_t i = 0; i < kCount; ++i) {
            // True for 23, 47, 71 and 95, which gives the four texts. Each replaces the type that
            // the cycle of seven would have had at that place.
            const bool isText = i % 24 == 23;
            variables.push_back(
                {isText ? IecTypeEnum::String : kTypes[i % std::size(kTypes)], line->bytes});
            // A text needs 80 characters and a terminator, 81 bytes in all, so it runs on into a
            // second line.
            line += isText ? 2 : 1;
        }
    }

    void declare(host::Controller& controller, const char* name) {
        std::vector<host::PvType::Member> members;
        for (const Variable& variable : variables) {
            const size_t offset = variable.at - lines_.front().bytes;
            members.push_back({"m" + std::to_string(members.size()), offset,
                               variable.type == IecTypeEnum::String
                                   ? host::PvType::string(kTextLength)
                                   : host::PvType(variable.type)});
        }
        controller.declare(name, lines_.data(),
                           host::PvType::structure(lines_.size() * sizeof(Line), members));
    }

    void change() {
        for (const Variable& variable : variables) {
            const uint32_t number = random_();
            switch (variable.type) {
                case IecTypeEnum::Real:
                    // At most 9999 / 8 = 1249.875. Eighths of such numbers are exact in a REAL.
                    store<REAL>(variable, static_cast<REAL>(number % 10000) / 8);
                    break;
                case IecTypeEnum::Lreal:
                    store<LREAL>(variable, static_cast<LREAL>(number) / 64);
                    break;
                case IecTypeEnum::Int:
                    // Keeps the low bits only, so negative values occur as well.
                    store<INT>(variable, static_cast<INT>(number));
                    break;
                case IecTypeEnum::Bool:
                    store<BOOL>(variable, static_cast<BOOL>(number % 2));
                    break;
                case IecTypeEnum::String: {
                    char* text = reinterpret_cast<char*>(variable.at);
                    for (size_t i = 0; i < kTextLength; ++i) {
                        // Letters run on from a start that the number picks: 27 gives "bcd" and so
                        // on, starting again at "a" after "z".
                        text[i] = static_cast<char>('a' + (number + i) % 26);
                    }
                    text[kTextLength] = '\0';
                    break;
                }
                default:  // DINT, UDINT and TIME
                    // The three types have four bytes each. The generator stays below 2^31, so a
                    // DINT is not negative here.
                    store<uint32_t>(variable, number);
            }
        }
    }

    std::vector<Variable> variables;

private:
    template <class T>
    static void store(const Variable& variable, T value) {
        // Copies bytes because the storage is a plain byte array and not an object of type T.
        std::memcpy(variable.at, &value, sizeof value);
    }

    std::vector<Line> lines_;
    std::minstd_rand random_;
};

// The least that a sample can be: two rings of the recorder's size, and the running figures of each
// PV.
class Floor {
public:
    // Keeps pointers into the process, which must therefore outlive this object. It needs at least
    // one variable, since their number is a divisor below.
    Floor(const Process& process, size_t ringBytes) {
        for (const auto& variable : process.variables) {
            columns_.push_back({&variable.value});
        }
        // Rounds down to whole rows. With 2400 kB and entries of 12 bytes there is room for
        // 204,800 entries: 2048 rows of 100 columns, or 204 rows of 1000, which use 204,000.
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
            // Adds to the sum of squared deviations without keeping the mean. After the starting
            // 0, a value of 4 gives lead 4 and adds 16 / 2 = 8; a value of 8 then gives lead 2 * 8
            // - 4 = 12 and adds 144 / 6 = 24. The total of 32 is that of 0, 4 and 8 around their
            // mean 4.
            const double lead = column.count * distance - column.distanceSum;
            column.squaredDeviation += lead * lead / (column.count * (column.count + 1));
            column.distanceSum += distance;
            column.count += 1;
        }
        // The ring holds whole rows, so a row cannot cross its end and one test after the row is
        // enough.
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
        // Starts at 1, so the origin counts as the first value and the divisor above is never 0.
        double count = 1;
    };

    std::vector<Column> columns_;
    std::vector<Entry> record_;
    std::vector<Entry> view_;
    size_t next_ = 0;
};

// The same for the mixed variables: each read by its type, a STRING in pieces of 11 characters, and
// the running figures of the numbers.
class MixedFloor {
public:
    // The list is copied, but its pointers still lead to the memory of the process, which must
    // outlive this object. A row is 92 single entries and 4 * 8 pieces, 124 in all, so 2400 kB
    // hold 1651 rows.
    MixedFloor(const MixedProcess& process, size_t ringBytes) : variables_(process.variables) {
        size_t width = 0;
        for (const auto& variable : variables_) {
            width += variable.type == IecTypeEnum::String ? kPieces : 1;
        }
        // One for each variable, so that both lists share an index; those of STRING and TIME stay
        // unused.
        figures_.resize(variables_.size());
        record_.resize(ringBytes / sizeof(Entry) / width * width);
        view_.resize(record_.size());
    }

    void sample() {
        size_t at = next_;
        for (size_t i = 0; i < variables_.size(); ++i) {
            const MixedProcess::Variable& variable = variables_[i];
            switch (variable.type) {
                case IecTypeEnum::Real:
                    at = number<REAL>(variable, figures_[i], at);
                    break;
                case IecTypeEnum::Lreal:
                    at = number<LREAL>(variable, figures_[i], at);
                    break;
                case IecTypeEnum::Dint:
                    at = number<DINT>(variable, figures_[i], at);
                    break;
                case IecTypeEnum::Int:
                    at = number<INT>(variable, figures_[i], at);
                    break;
                case IecTypeEnum::Udint:
                    at = number<UDINT>(variable, figures_[i], at);
                    break;
                case IecTypeEnum::Bool:
                    at = number<BOOL>(variable, figures_[i], at);
                    break;
                case IecTypeEnum::String:
                    for (size_t piece = 0; piece < kPieces; ++piece) {
                        Entry entry{};
                        // The first seven pieces have 11 characters and the eighth has 80 - 77 =
                        // 3; the rest of its entry stays zero.
                        const size_t length =
                            std::min<size_t>(11, MixedProcess::kTextLength - piece * 11);
                        std::memcpy(entry.bytes, variable.at + piece * 11, length);
                        record_[at] = view_[at] = entry;
                        ++at;
                    }
                    break;
                default: {  // TIME
                    Entry entry{};
                    std::memcpy(entry.bytes, variable.at, sizeof(TIME));
                    record_[at] = view_[at] = entry;
                    ++at;
                }
            }
        }
        next_ = at == record_.size() ? 0 : at;
    }

private:
    // Rounds up: (80 + 10) / 11 = 8 pieces.
    static constexpr size_t kPieces = (MixedProcess::kTextLength + 10) / 11;

    struct Entry {
        std::byte bytes[12];
    };
    struct Figures {
        double minimum = 0, maximum = 0, origin = 0, distanceSum = 0, squaredDeviation = 0;
        double count = 1;
    };

    // Stores the value in both rings, updates its figures as Floor::sample() does and answers the
    // position of the next entry. T must match the type of the variable and fit into the 12 bytes
    // of an entry.
    template <class T>
    size_t number(const MixedProcess::Variable& variable, Figures& figures, size_t at) {
        T value;
        std::memcpy(&value, variable.at, sizeof value);
        Entry entry{};
        std::memcpy(entry.bytes, &value, sizeof value);
        record_[at] = view_[at] = entry;
        const auto number = static_cast<double>(value);
        figures.minimum = std::min(figures.minimum, number);
        figures.maximum = std::max(figures.maximum, number);
        const double distance = number - figures.origin;
        const double lead = figures.count * distance - figures.distanceSum;
        figures.squaredDeviation += lead * lead / (figures.count * (figures.count + 1));
        figures.distanceSum += distance;
        figures.count += 1;
        return at + 1;
    }

    std::vector<MixedProcess::Variable> variables_;
    std::vector<Figures> figures_;
    std::vector<Entry> record_;
    std::vector<Entry> view_;
    size_t next_ = 0;
};

void printWithSnprintf(const std::vector<REAL>& values, std::string& text,
                       const std::filesystem::path& file) {
    text.clear();
    for (const REAL value : values) {
        char cell[32];
        // snprintf answers the length that it wrote, which append() takes as its count. A number
        // with 16 digits, sign, point and exponent stays well below 32 characters.
        text.append(cell, snprintf(cell, sizeof cell, "%.16g", value)).push_back(';');
    }
    // The temporary stream closes the file at the end of this statement, so opening, writing and
    // closing are all part of the time.
    std::ofstream(file, std::ios::binary) << text;
}

// The least that a limits block can do: rate its value against its limits into its instance.
void rate(const Process& process, std::vector<struct VnDataRegParLimits>& blocks) {
    // Block i rates variable i, so there must be at least as many variables as blocks. A value
    // equal to a limit is within it.
    for (size_t i = 0; i < blocks.size(); ++i) {
        struct VnDataRegParLimits& block = blocks[i];
        const double value = process.variables[i].value;
        block.LimitStatus = value > block.UpperLimit   ? vnDATA_UPPER_LIMIT_VIOLATED
                            : value < block.LowerLimit ? vnDATA_LOWER_LIMIT_VIOLATED
                                                       : vnDATA_WITHIN_LIMITS;
    }
}

struct LimitsCycle {
    double cycle;   // with the recorder and everything else
    double blocks;  // the limits blocks alone
    double plain;   // rate()
};

LimitsCycle limitsCycle(size_t count) {
    Bench bench(count);
    std::vector<std::string> names(count);
    std::vector<struct VnDataRegParLimits> plain(count);
    for (size_t i = 0; i < count; ++i) {
        // The list has its final size before the first c_str(), so no string moves and the
        // pointers hold during the measurement.
        names[i] = "pv[" + std::to_string(i) + "].x";
        // The values stay between 1 and 10,000, so no limit is violated and the check after the
        // loop knows which status to expect.
        bench.addLimited(names[i].c_str(), 0, 20000);
        plain[i].LowerLimit = 0;
        plain[i].UpperLimit = 20000;
    }
    bench.enable();
    bench.start();

    Times cycles;
    Times blocks;
    Times plains;
    for (int i = 0; i < 3000; ++i) {
        bench.change();
        cycles.push_back(timed([&] { bench.call(); }));
        bench.change();
        bench.controller.cycle([&] {
            // Called in the same cycle, as in real use, but outside the time of the blocks.
            VnDataRecorder(&bench.recorder);
            blocks.push_back(timed([&] {
                for (auto& block : bench.limits) {
                    VnDataRegParLimits(&block);
                }
            }));
        });
        bench.change();
        plains.push_back(timed([&] { rate(bench, plain); }));
    }
    // Makes the results of rate() count as used, so that the compiler cannot drop the loop.
    benchmark::DoNotOptimize(plain.data());
    if (bench.limits.back().LimitStatus != vnDATA_WITHIN_LIMITS ||
        bench.limits.back().LimitStatus != plain.back().LimitStatus) {
        throw std::runtime_error("the limits are not in force");
    }
    return {percentile(cycles, 50), percentile(blocks, 50), percentile(plains, 50)};
}

size_t residentSize() {
    size_t pages = 0;
    // The first field is the total size and the second the resident pages, so the second read
    // overwrites the first. With pages of 4096 bytes, 2500 pages give 10,000 kB. If the file
    // cannot be read, the answer is 0.
    std::ifstream("/proc/self/statm") >> pages >> pages;
    return pages * sysconf(_SC_PAGESIZE) / 1024;
}

}  // namespace

// In turns, so that both meet the machine in the same mood.
template <class Rig, class Reference>
Samples compare(Rig& bench, Reference& floor) {
    bench.begin();
    bench.take(2500);  // once round the ring

    Times calls;
    Times floors;
    // Short turns of 100 give 2000 times for each side, enough for the 99th percentile to leave
    // the 19 slowest aside.
    for (int turn = 0; turn < 20; ++turn) {
        for (int i = 0; i < 100; ++i) {
            pace();
            calls.push_back(bench.callRecorder());
        }
        for (int i = 0; i < 100; ++i) {
            pace();
            // The reference also runs inside a cycle and after a change of the values, so its
            // caches are in a similar state.
            bench.controller.cycle([&] {
                bench.change();
                floors.push_back(timed([&] { floor.sample(); }));
            });
        }
    }
    return {medians(calls, floors), {percentile(calls, 99), percentile(floors, 99)}};
}

Samples sample(size_t count) {
    Bench bench(count);
    Floor floor(bench, bench.config.BufferSize * 1024);
    // Lets the address of the object escape, so the compiler has to keep writes that nothing
    // reads.
    benchmark::DoNotOptimize(floor);
    return compare(bench, floor);
}

Comparison sampleMixed() {
    Recording<MixedProcess> bench(host::Background::Stepped);
    MixedFloor floor(bench, bench.config.BufferSize * 1024);
    benchmark::DoNotOptimize(floor);
    return compare(bench, floor).median;
}

Comparison save() {
    Bench bench(100);
    bench.begin();
    std::vector<REAL> values;
    std::string text;
    Times saves;
    Times references;
    for (int turn = 0; turn < 21; ++turn) {
        // Collects each row just after it was sampled, so the reference prints the values that the
        // recorder has seen. 2000 rows of 100 end the loop.
        for (values.clear(); static_cast<double>(values.size()) < kSavedCells;) {
            bench.callRecorder();
            for (const auto& variable : bench.variables) {
                values.push_back(variable.value);
            }
        }
        // The call that sees Record fall is not timed; the time covers the background's work
        // alone.
        bench.recorder.Record = false;
        bench.call();
        saves.push_back(timed([&] { bench.controller.finishBackground(); }));
        bench.stop();
        references.push_back(timed([&] { printWithSnprintf(values, text, bench.files / "text"); }));

        std::filesystem::remove(bench.files / "text");
        // remove() answers false when there is no such file, so this also proves that the turn has
        // saved one.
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
        // Gives the coming save something to work on; the rows for a PDF are fewer.
        bench.take(type == vnDATA_FILE_TYPE_CSV ? 1900 : 300);
        for (const bool level : {false, true}) {
            bench.recorder.Record = level;
            bench.callRecorder();
        }
        do {
            pace();
            // Read before the call, because the background may finish during it. The loop goes on
            // while work is only waiting, but does not count those calls as busy.
            const bool isWorking = background.isWorking();
            const double time = bench.callRecorder();
            if (isWorking) {
                busy.push_back(time);
            }
        } while (background.isWorking() || background.waiting() > 0);

        bench.callRecorder();  // takes the save's result
        // Fills up to the same number, so that both percentiles rest on equally many calls.
        while (idle.size() < busy.size()) {
            pace();
            idle.push_back(bench.callRecorder());
        }
    }
    return {percentile(busy, 99), percentile(idle, 99)};
}

Limits limits() {
    Times many;
    Times few;
    Times blocks;
    Times plain;
    for (int turn = 0; turn < 5; ++turn) {
        // Both sizes run in each turn. The five medians are reduced to their own median, at index
        // 2.
        const LimitsCycle thousand = limitsCycle(1000);
        many.push_back(thousand.cycle);
        blocks.push_back(thousand.blocks);
        plain.push_back(thousand.plain);
        few.push_back(limitsCycle(100).cycle);
    }
    return {medians(many, few), medians(blocks, plain)};
}

Comparison registration() {
    std::vector<REAL> elements(10000);
    Bench bench(1);
    // Both PVs share the memory of the elements; the small one covers the first 1000.
    bench.controller.declare("large", elements.data(),
                             host::PvType::array(IecTypeEnum::Real, 10000));
    bench.controller.declare("small", elements.data(),
                             host::PvType::array(IecTypeEnum::Real, 1000));
    bench.enable();

    // The block is added and called before the clock starts, so only the background's part is
    // timed. Disabling it afterwards and running two cycles ends the turn.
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
    // 100,000 and 900,000 cycles must give exactly one sample each; otherwise the two sizes would
    // not describe a recording that ran throughout.
    if (bench.recorder.Info.TotalSamples != 1000000) {
        throw std::runtime_error("the long recording has stopped");
    }
    return {early, residentSize()};
}

}  // namespace bench
