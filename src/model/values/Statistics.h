#pragma once

#include <cmath>
#include <cstdint>

namespace vorn::VnData {

// Every figure is 0 before the first sample.
class IStatistics {
public:
    virtual ~IStatistics() = default;
    virtual double minimum() const = 0;
    virtual double maximum() const = 0;
    virtual double mean() const = 0;
    virtual double range() const = 0;
    virtual double stdDev() const = 0;  // of the population
};

// The running figures of one column. Belongs to the cyclic task.
class Statistics final : public IStatistics {
public:
    void update(double sample) {
        if (count_ == 0) [[unlikely]] {
            minimum_ = maximum_ = sample;
        }
        minimum_ = sample < minimum_ ? sample : minimum_;
        maximum_ = sample > maximum_ ? sample : maximum_;
        sum_ += sample;
        sumOfSquares_ += sample * sample;
        ++count_;
    }

    void reset() { *this = {}; }

    double minimum() const override { return minimum_; }
    double maximum() const override { return maximum_; }
    double mean() const override { return perSample_(sum_); }
    double range() const override { return maximum_ - minimum_; }

    double stdDev() const override {
        const double variance = perSample_(sumOfSquares_) - mean() * mean();
        return variance > 0 ? std::sqrt(variance) : 0;
    }

private:
    double perSample_(double total) const {
        return count_ == 0 ? 0 : total / static_cast<double>(count_);
    }

    double minimum_ = 0;
    double maximum_ = 0;
    double sum_ = 0;
    double sumOfSquares_ = 0;
    uint64_t count_ = 0;  // 32 bits would wrap after seven weeks at 1 kHz
};

}  // namespace vorn::VnData
