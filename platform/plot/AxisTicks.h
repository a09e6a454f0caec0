#pragma once

#include <string>
#include <vector>

namespace platform::plot {

struct TickLabel {
  double Value = 0.0;
  std::string Text;
};

// Where an axis puts its ticks and labels over its current range, for a given length on screen.
struct AxisTicks {
  std::vector<double> Major;
  std::vector<double> Minor;
  std::vector<TickLabel> Labels;
};

}  // namespace platform::plot
