// Prints what the blocks cost beside what they may cost, and writes the ratios to a JSON file.

#include <cstdio>
#include <fstream>
#include <string>

#include "bench/Measurements.h"
#include "tests/system/Allocations.h"

namespace {

// Turns each judged result into a printed row at once and a JSON member in members_. A missed
// limit only marks its row; it changes neither the JSON nor the exit status.
class Report {
public:
    Report() {
        std::printf("%-18s %9s %9s   %s\n", "", "result", "target", "measured / reference");
    }

    void atMost(const char* name, double result, double limit, const std::string& figures) {
        add(name, result, "<=", limit, result <= limit, figures);
    }

    void atLeast(const char* name, double result, double limit, const std::string& figures) {
        add(name, result, ">=", limit, result >= limit, figures);
    }

    void compare(const char* name, bench::Comparison times, double limit) {
        atMost(name, ratio(times), limit, figures(times, "µs"));
    }

    static double ratio(bench::Comparison times) { return times.measured / times.reference; }

    static std::string figures(bench::Comparison values, const char* unit) {
        char text[80];
        std::snprintf(text, sizeof text, "%.2f / %.2f %s", values.measured, values.reference, unit);
        return text;
    }

    std::string json() const { return "{" + members_ + "\n}\n"; }

private:
    void add(const char* name, double result, const char* relation, double limit, bool isMet,
             const std::string& figures) {
        std::printf("%-18s %9.2f %6s %4.2f   %s%s\n", name, result, relation, limit,
                    figures.c_str(), isMet ? "" : "   MISSED");
        // Shows a row as soon as its measurement is done, even when stdout is a pipe and therefore
        // buffered.
        std::fflush(stdout);
        // The first member gets no comma before it; json() adds the braces later.
        members_ += members_.empty() ? "\n  \"" : ",\n  \"";
        // The inner parentheses build a std::string first, because two character pointers cannot
        // be added. Names are not escaped, so they must not contain quotes or backslashes.
        members_ += name + ("\": " + std::to_string(result));
    }

    std::string members_;
};

void measure(Report& report) {
    // First, while the process holds nothing that the others have left.
    const bench::ResidentSizes resident = bench::residentSizes();

    const bench::Samples hundred = bench::sample(100);
    report.compare("sample_100", hundred.median, 2.3);
    report.compare("sample_mixed", bench::sampleMixed(), 1.8);
    report.compare("sample_1000", bench::sample(1000).median, 1.35);
    report.compare("tail_100", hundred.tail, 3);

    const bench::Comparison save = bench::save();
    // Cells per microsecond are million cells per second: 200,000 cells in 50,000 µs give 4.
    // Dividing by the times also turns the ratio round, so a faster save gives a higher one.
    const bench::Comparison rates{bench::kSavedCells / save.measured,
                                  bench::kSavedCells / save.reference};
    report.atLeast("save_speedup", Report::ratio(rates), 7,
                   Report::figures(rates, "million cells/s"));

    const bench::Comparison csv = bench::whileSaving(vnDATA_FILE_TYPE_CSV);
    const bench::Comparison pdf = bench::whileSaving(vnDATA_FILE_TYPE_PDF);
    report.atMost("while_saving", std::max(Report::ratio(csv), Report::ratio(pdf)), 3,
                  Report::figures(csv, "µs for CSV, ") + Report::figures(pdf, "µs for PDF"));

    const bench::Limits limits = bench::limits();
    report.compare("limits_per_block", limits.perBlock, 4);
    // Ten times the blocks may make a cycle at most 11 times as long.
    report.compare("limits_growth", limits.growth, 11);
    report.compare("register_growth", bench::registration(), 15);
    report.atMost("cycle_allocations", static_cast<double>(test::allocationsInCycles(10000)), 0,
                  "in 10,000 cycles");
    std::printf("\nResident: %zu kB after 100,000 samples, %zu kB after 1,000,000\n",
                resident.early, resident.late);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench JSON-FILE\n");
        return 1;
    }
    try {
        Report report;
        measure(report);
        // Opened only after measuring, so a measurement that throws leaves an existing file as it
        // was. If the open fails, exceptions() throws at once, because the failbit is already set.
        std::ofstream file(argv[1]);
        file.exceptions(std::ios::failbit | std::ios::badbit);
        // The flush makes a late write error throw here; the destructor of the stream would
        // swallow it.
        file << report.json() << std::flush;
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench: %s\n", error.what());
        return 1;
    }
}
