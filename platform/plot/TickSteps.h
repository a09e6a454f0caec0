#pragma once

#include <vector>

namespace platform::plot {

// Ticks closer than this are never drawn, whatever step was asked for.
inline constexpr double MinimumMajorPixels = 2.0;
inline constexpr double MinimumMinorPixels = 4.0;

// The smallest step of the form 1, 2 or 5 times a power of ten that is not below rawStep.
double NiceStep(double rawStep);

// The step, multiplied by a whole factor where needed, so that ticks over a range of that width
// stay at least minimumPixels apart on an axis of pixelLength pixels.
double LimitStep(double step, double range, double pixelLength, double minimumPixels);

// Multiples of step within [minimum, maximum], rounded so that 3 × 0.1 reads as 0.3.
std::vector<double> TicksOver(double minimum, double maximum, double step);

}  // namespace platform::plot
