/*
 * Chooses major and minor steps for a numeric axis and lists the ticks over the actual range. A
 * step set by the caller replaces the automatic one, but both kinds go through the same pixel
 * limit. Labels are made for major ticks only.
 */
#include "platform/plot/LinearAxis.h"

#include <algorithm>
#include <cmath>

#include "platform/core/NumberFormat.h"
#include "platform/plot/TickSteps.h"

namespace platform::plot {

AxisTicks LinearAxis::Ticks(double pixelLength, double minimumSpacing) const {
  const double range = ActualMaximum() - ActualMinimum();
  AxisTicks ticks;
  if (!(pixelLength > 0.0) || !(range > 0.0)) return ticks;

  const double wanted = std::max(1.0, std::floor(pixelLength / std::max(minimumSpacing, 1.0)));
  double major = MajorStep() ? *MajorStep() : NiceStep(range / wanted);
  major = LimitStep(major, range, pixelLength, MinimumMajorPixels);
  double minor = 0.0;
  if (MinorStep()) {
    minor = *MinorStep();
  } else {
    // The mantissa is the step's leading factor: 20 gives 2 and a minor step of 5, while 50 gives
    // 5 and a minor step of 10. The comparison has a tolerance because log10 and pow round.
    const double mantissa = major / std::pow(10.0, std::floor(std::log10(major)));
    minor = major / (std::abs(mantissa - 2.0) < 1e-9 ? 4.0 : 5.0);
  }
  minor = LimitStep(minor, range, pixelLength, MinimumMinorPixels);

  ticks.Major = TicksOver(ActualMinimum(), ActualMaximum(), major);
  ticks.Minor = TicksOver(ActualMinimum(), ActualMaximum(), minor);
  for (const double value : ticks.Major) ticks.Labels.push_back({value, FormatLabel(value)});
  return ticks;
}

std::string LinearAxis::DefaultLabel(double value) const {
  // Negative zero compares equal to 0.0, so this replaces it and no minus sign reaches the label.
  return core::FormatNumber(value == 0.0 ? 0.0 : value, {}, core::Culture::Current());
}

}  // namespace platform::plot
