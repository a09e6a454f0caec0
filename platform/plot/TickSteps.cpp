/*
 * Chooses tick steps and lists tick values, with small tolerances so that floating-point error
 * neither skips a fitting step nor drops an end tick.
 */
#include "platform/plot/TickSteps.h"

#include <algorithm>
#include <cmath>

namespace platform::plot {

// A raw step of 0.3 has the magnitude 0.1 and gives 0.5; zero, negative, NaN or infinite input
// gives 1.
double NiceStep(double rawStep) {
  if (!(rawStep > 0.0) || !std::isfinite(rawStep)) return 1.0;
  const double magnitude = std::pow(10.0, std::floor(std::log10(rawStep)));
  for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
    if (factor * magnitude >= rawStep * (1.0 - 1e-12)) return factor * magnitude;
  }
  return 10.0 * magnitude;
}

// Step 1 over a range of 100 on 100 pixels, at least 4 apart, allows 25 ticks, so the step becomes
// 4.
double LimitStep(double step, double range, double pixelLength, double minimumPixels) {
  const double maximumCount = std::max(1.0, std::floor(pixelLength / minimumPixels));
  const double count = range / step;
  if (count <= maximumCount) return step;
  return step * std::ceil(count / maximumCount);
}

std::vector<double> TicksOver(double minimum, double maximum, double step) {
  std::vector<double> ticks;
  if (!(step > 0.0) || !(minimum <= maximum)) return ticks;
  const double first = std::ceil(minimum / step - 1e-9);
  const double last = std::floor(maximum / step + 1e-9);
  // Three decimals beyond the step's own: step 0.1 rounds at four.
  const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(step))) + 3, 0, 15);
  const double scale = std::pow(10.0, decimals);
  // Counted, not stepped: far from zero, k + 1 may equal k.
  const double count = last - first;
  for (double i = 0; i <= count; i += 1.0) {
    double value = (first + i) * step;
    if (std::abs(value) * scale < 4e15) value = std::round(value * scale) / scale;
    // Turns negative zero into plain zero.
    ticks.push_back(value == 0.0 ? 0.0 : value);
  }
  return ticks;
}

}  // namespace platform::plot
