#pragma once

namespace platform::render {

// Maps axis values linearly onto screen coordinates; the screen end may lie before the start
// (vertical axes grow upwards).
class AxisScale {
 public:
  AxisScale() = default;
  AxisScale(double minimum, double maximum, double screenStart, double screenEnd);

  double ToScreen(double value) const;
  double Minimum() const { return minimum_; }
  double Maximum() const { return maximum_; }

 private:
  double minimum_ = 0.0;
  double maximum_ = 1.0;
  double screenStart_ = 0.0;
  double screenEnd_ = 1.0;
};

}  // namespace platform::render
