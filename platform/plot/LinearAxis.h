#pragma once

#include "platform/plot/Axis.h"

namespace platform::plot {

// A value axis with evenly spaced ticks; automatic steps are 1, 2 or 5 times a power of ten.
class LinearAxis final : public Axis {
 public:
  AxisTicks Ticks(double pixelLength, double minimumSpacing) const override;

 protected:
  // The number's default text in the current culture.
  std::string DefaultLabel(double value) const override;
};

}  // namespace platform::plot
