#pragma once

namespace vorn::VnData {

// Turns a PV's raw number into the one that is printed, shown and counted.
class IScalingBehavior {
public:
    virtual ~IScalingBehavior() = default;
    virtual double getScaledValue(double raw) const = 0;
};

class NotScaledValue final : public IScalingBehavior {
public:
    double getScaledValue(double raw) const override { return raw; }
};

class ScaledValue final : public IScalingBehavior {
public:
    ScaledValue() = default;
    explicit ScaledValue(float factor) { setScaling(factor); }

    // 0 is what an input holds when nobody has set it, so it stands for 1.
    void setScaling(float factor) { factor_ = factor == 0 ? 1 : factor; }

    double getScaledValue(double raw) const override { return factor_ * raw; }

private:
    float factor_ = 1;
};

}  // namespace vorn::VnData
