#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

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

// The running figures of one column. Belongs to the cyclic task, which updates them with every
// sample: one division, and nothing else dearer than a multiplication.
//
// The sum of squares less the square of the sum loses every digit where the values lie far from
// zero and close together, which is where a recorder's values lie. So the samples are counted as
// their distances from the first one, and the squared deviation grows by the square of each new
// distance from the mean so far, weighted as one sample among the others.
//
// Plain, without a vtable, so that it fits in a column's probe; StatisticsView shows it to the
// screens.
class Statistics {
public:
    void update(double sample) {
        if (count_ == 0) [[unlikely]] {
            start_(sample);
            return;
        }
        minimum_ = sample < minimum_ ? sample : minimum_;
        maximum_ = sample > maximum_ ? sample : maximum_;
        const double distance = sample - origin_;
        // count_ times the distance of the sample from the mean of those before it
        const double lead = count_ * distance - distanceSum_;
        squaredDeviation_ += lead * lead / (count_ * (count_ + 1));
        distanceSum_ += distance;
        count_ += 1;
    }

    void reset() { *this = {}; }

    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    double mean() const { return count_ == 0 ? 0 : origin_ + distanceSum_ / count_; }
    double range() const { return maximum_ - minimum_; }

    // 0 where a sample was NaN or infinite.
    double stdDev() const {
        const double variance = count_ == 0 ? 0 : squaredDeviation_ / count_;
        return variance > 0 && variance < std::numeric_limits<double>::infinity()
                   ? std::sqrt(variance)
                   : 0;
    }

private:
    void start_(double sample) {
        minimum_ = maximum_ = sample;
        // An infinite origin would turn the distances of all later samples into NaN.
        origin_ = std::isfinite(sample) ? sample : 0;
        distanceSum_ = sample - origin_;
        squaredDeviation_ = 0;
        count_ = 1;
    }

    double minimum_ = 0;
    double maximum_ = 0;
    double origin_ = 0;       // the first sample
    double distanceSum_ = 0;  // of the samples from the origin
    double squaredDeviation_ = 0;
    double count_ = 0;  // whole, and exact up to 2^53 samples
};

// The figures of one column as the screens ask for them.
class StatisticsView final : public IStatistics {
public:
    explicit StatisticsView(const Statistics& figures) : figures_(figures) {}

    double minimum() const override { return figures_.minimum(); }
    double maximum() const override { return figures_.maximum(); }
    double mean() const override { return figures_.mean(); }
    double range() const override { return figures_.range(); }
    double stdDev() const override { return figures_.stdDev(); }

private:
    const Statistics& figures_;
};

}  // namespace vorn::VnData
