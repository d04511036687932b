#include "engine/columns/ColumnList.h"

#include <llvm/ADT/Hashing.h>

#include <algorithm>

#include "model/values/IecTypes.h"

namespace vorn::VnData {
namespace {

class NoConversion final : public IUnitConverter {
public:
    double getDisplayValue(double value) override { return value; }
    Status getUnitText(std::string& /*text*/) override { return Code::kNoUnitText; }
};

// Asks for both cache lines of a probe. Inlined, so that the compiler cannot take it for a call
// without effects and drop it.
[[gnu::always_inline]] inline void prefetch(const Probe* probe) {
    static_assert(sizeof(Probe) == 2 * alignof(Probe));
    const auto* bytes = reinterpret_cast<const char*>(probe);
    __builtin_prefetch(bytes, 1);
    __builtin_prefetch(bytes + alignof(Probe), 1);
}

void appendBracketed(std::string& text, llvm::StringRef content) {
    text.append(" [").append(content).append("]");
}

}  // namespace

void ColumnList::reserve(size_t more) {
    const size_t total = size() + more;
    columns_.reserve(total);
    probes_.reserve(total);
    isContinuation_.reserve(total);
    uniquePositions_.reserve(total);
    records_.reserve(total);
}

void ColumnList::append(Column column, bool isContinuation) {
    const uint32_t position = size();
    isContinuation = isContinuation && position > 0;
    if (isContinuation) {
        continuations_.push_back(position);
    } else {
        uniquePositions_.push_back(position);
        records_.push_back(column->pRegistered());
    }
    byName_.try_emplace(column->getName(), position);
    if (const llvm::StringRef base = column->getBaseName(); !base.empty()) {
        byBaseName_.try_emplace(base, Range{position, 0}).first->second.end = position + 1;
    }

    const char kind[] = {'\0', static_cast<char>(column->getType())};
    mixIntoHash_(column->getName());
    mixIntoHash_({kind, sizeof kind});

    isContinuation_.push_back(isContinuation);
    probes_.push_back(&column->probe());
    addToRuns_(probes_.back()->reading);
    columns_.push_back(std::move(column));
}

namespace {

// A fingerprint is the row's width, if it fits, above a hash of the columns' names and types.
constexpr uint32_t kHashBits = 20;
constexpr uint32_t kLargestWidth = (1U << (32 - kHashBits)) - 1;

}  // namespace

uint32_t ColumnList::fingerprint() const {
    const uint32_t width = size() <= kLargestWidth ? size() : 0;
    const uint32_t folded = (hash_ ^ (hash_ >> kHashBits)) & ((1U << kHashBits) - 1);
    return std::max((width << kHashBits) | folded, 1U);
}

uint32_t ColumnList::rowWidthOf(uint32_t fingerprint) {
    return fingerprint >> kHashBits;
}

uint32_t ColumnList::find(llvm::StringRef name) const {
    const auto found = byName_.find(name);
    return found == byName_.end() ? size() : found->second;
}

// A column's limits lie in its probe, which a limits block sets in every cycle.
void ColumnList::setLimits(double lower, double upper, llvm::StringRef name,
                           llvm::function_ref<void(Probe& probe)> set) const {
    if (const uint32_t position = find(name); position < size()) {
        probes_[position]->limits = {lower, upper};
        set(*probes_[position]);
        return;
    }
    const Range leaves = byBaseName_.lookup(name);
    for (uint32_t position = leaves.first; position < leaves.end; ++position) {
        if (columns_[position]->getBaseName() == name) {
            columns_[position]->setLimits(lower, upper);
            set(*probes_[position]);
        }
    }
}

void ColumnList::sample(std::span<Value> row, Counting counting) const {
    switch (counting) {
        case Counting::Every:
            sample_<Counting::Every>(row);
            break;
        case Counting::Changed:
            sample_<Counting::Changed>(row);
            break;
        case Counting::None:
            sample_<Counting::None>(row);
            break;
    }
    // What lies behind the end of a text is not a part of it.
    for (const uint32_t position : continuations_) {
        if (row[position - 1].endsInPiece()) {
            std::memset(row[position].words, 0, 2);
        }
    }
}

uint32_t ColumnList::liesApart_(uint32_t position) const {
    return position > 0 && probes_[position] != probes_[position - 1] + 1 ? 1 : 0;
}

// The column at the end has just been added.
void ColumnList::addToRuns_(Reading reading) {
    const uint32_t position = size() - 1;
    if (position == 0 || probes_[position - 1]->reading != reading) {
        alikeSince_ = position;
    }
    if (runs_.empty() || (runs_.back().isAlike && runs_.back().reading != reading)) {
        runs_.push_back({false, reading, 0, position});
    }
    runs_.back().end = size();
    runs_.back().apart += liesApart_(position);
    if (runs_.back().isAlike || size() - alikeSince_ < kLongRun) {
        return;
    }
    // The last columns leave the stretch that they began in for a run of their own.
    Run run{true, reading, 0, size()};
    for (uint32_t at = alikeSince_; at < size(); ++at) {
        run.apart += liesApart_(at);
    }
    const uint32_t begin = runs_.size() > 1 ? runs_[runs_.size() - 2].end : 0;
    runs_.back().end = alikeSince_;
    runs_.back().apart -= run.apart;
    if (runs_.back().end == begin) {
        runs_.pop_back();
    }
    runs_.push_back(run);
}

// Only the probes of one registration lie together, and a cycle has gone by since any was last
// touched, so each comes from memory. Where most lie apart, each is asked for as many columns
// before its turn as take longer than that: a column takes some 20 ns, memory some 300 ns. Where
// they lie one after the other, the processor asks for them by itself, and sooner.
constexpr uint32_t kAhead = 32;

[[gnu::always_inline]] inline void ColumnList::prefetchAhead_(uint32_t position) const {
    if (position + kAhead < size()) {
        prefetch(probes_[position + kAhead]);
    }
}

template <Counting kCounting>
void ColumnList::sample_(std::span<Value> row) const {
    for (uint32_t position = 0; position < std::min(size(), kAhead); ++position) {
        prefetch(probes_[position]);
    }
    uint32_t position = 0;
    for (const Run& run : runs_) {
        const bool asksAhead = 2 * run.apart > run.end - position;
        if (run.isAlike) {
            // The probes of a run from one registration follow one another, so that the next is
            // found without reading the list of them.
            const bool inOrder = run.apart == liesApart_(position);
            visitEncoding(run.reading, [&]<class Encoding>() {
                sampleAlike_<Encoding, kCounting>(position, run.end, inOrder, asksAhead, row);
            });
            position = run.end;
            continue;
        }
        for (; position < run.end; ++position) {
            if (asksAhead) {
                prefetchAhead_(position);
            }
            VnData::sample<kCounting>(*probes_[position], row[position]);
        }
    }
}

// Out of line, so that the loop of the columns that read each as its probe says stays short.
template <class Encoding, Counting kCounting>
void ColumnList::sampleAlike_(uint32_t first, uint32_t end, bool inOrder, bool asksAhead,
                              std::span<Value> row) const {
    if (inOrder) {
        Probe* probe = probes_[first];
        for (uint32_t position = first; position < end; ++position, ++probe) {
            sampleAs<Encoding, kCounting>(*probe, row[position]);
        }
        return;
    }
    for (uint32_t position = first; position < end; ++position) {
        if (asksAhead) {
            prefetchAhead_(position);
        }
        sampleAs<Encoding, kCounting>(*probes_[position], row[position]);
    }
}

void ColumnList::printDescriptions(llvm::StringRef separator, UnitConverter* converter,
                                   std::string& text) const {
    for (const uint32_t position : uniquePositions_) {
        const IProcessVariable& column = *columns_[position];
        const std::string& description = column.getDescription();
        text += description.empty() ? column.getName() : description;
        if (!description.empty() && column.getIndex() >= 0) {
            appendBracketed(text, std::to_string(column.getIndex()));
        }

        std::string unit;
        if (converter != nullptr && converter->enabled) {
            converter->unitId = column.getName().c_str();
            converter->getUnitText(unit);
        } else {
            unit = column.getUnit();
        }
        if (!unit.empty()) {
            appendBracketed(text, unit);
        }
        text += separator;
    }
    text += Csv::kLineEnd;
}

void ColumnList::printRow(std::span<const Value> row, const LineFormat& format,
                          UnitConverter* converter, std::string& text) const {
    const bool converts = converter != nullptr && converter->enabled;
    NoConversion asRegistered;
    IUnitConverter& units = converts ? static_cast<IUnitConverter&>(*converter) : asRegistered;

    printLine(row, format.separator, text, [&](const IProcessVariable& column, Value value) {
        if (converts) {
            converter->unitId = column.getName().c_str();
        }
        column.print(value, format.values, text, units);
    });
}

void ColumnList::mixIntoHash_(llvm::StringRef bytes) {
    constexpr uint32_t kFnvPrime = 16777619;
    for (const uint8_t byte : bytes.bytes()) {
        hash_ = (hash_ ^ byte) * kFnvPrime;
    }
}

}  // namespace vorn::VnData
