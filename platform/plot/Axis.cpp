/*
 * Works out the range an axis shows and keeps it inside the absolute limits. ResetDataRange and
 * IncludeInDataRange gather the ends of the data; UpdateActualRange then takes the zoomed or
 * panned view if there is one, else fixed ends before data ends before 0..1. Zoom and Pan set both
 * the view, which outlives updates until Reset, and the actual range, which is then current at
 * once.
 */
#include "platform/plot/Axis.h"

#include <cmath>

#include "platform/core/Error.h"
#include "platform/core/NumberFormat.h"
#include "platform/plot/PlotError.h"

namespace platform::plot {
namespace {

// An unset step passes. The setters check before assigning, so a refused value leaves the old
// step.
void CheckStep(std::optional<double> value) {
  if (value && !(std::isfinite(*value) && *value > 0.0)) {
    throw core::ArgumentOutOfRangeError("value", "A tick step must be a positive number.");
  }
}

}  // namespace

void Axis::SetMajorStep(std::optional<double> value) {
  CheckStep(value);
  majorStep_ = value;
}

void Axis::SetMinorStep(std::optional<double> value) {
  CheckStep(value);
  minorStep_ = value;
}

std::string Axis::FormatLabel(double value) const {
  return labelFormatter_ ? labelFormatter_(value) : DefaultLabel(value);
}

// Shifts rather than cuts, keeping the width: with limits 0..10, 8..12 becomes 6..10. A range
// wider than the limits is cut by the last test: -1..12 goes to 0..13, then -3..10, then 0..10.
std::pair<double, double> Axis::ClampToLimits(double minimum, double maximum) const {
  const double width = maximum - minimum;
  if (absoluteMinimum_ && minimum < *absoluteMinimum_) {
    minimum = *absoluteMinimum_;
    maximum = minimum + width;
  }
  if (absoluteMaximum_ && maximum > *absoluteMaximum_) {
    maximum = *absoluteMaximum_;
    minimum = maximum - width;
  }
  if (absoluteMinimum_ && minimum < *absoluteMinimum_) minimum = *absoluteMinimum_;
  return {minimum, maximum};
}

void Axis::Zoom(double minimum, double maximum) {
  if (!isZoomEnabled_) return;
  if (!(minimum < maximum)) throw core::ArgumentError("A zoom range must be increasing.");
  if (absoluteMinimum_) minimum = std::max(minimum, *absoluteMinimum_);
  if (absoluteMaximum_) maximum = std::min(maximum, *absoluteMaximum_);
  // A range wholly outside the limits leaves the view as it was.
  if (!(minimum < maximum)) return;
  view_ = {minimum, maximum};
  actualMinimum_ = minimum;
  actualMaximum_ = maximum;
}

void Axis::Pan(double delta) {
  if (!isPanEnabled_) return;
  const auto [minimum, maximum] = ClampToLimits(actualMinimum_ + delta, actualMaximum_ + delta);
  view_ = {minimum, maximum};
  actualMinimum_ = minimum;
  actualMaximum_ = maximum;
}

void Axis::Reset() { view_.reset(); }

void Axis::ResetDataRange() {
  dataMinimum_.reset();
  dataMaximum_.reset();
}

// Both ends are set together, which is why UpdateActualRange tests only the minimum; NaN and
// infinities are skipped.
void Axis::IncludeInDataRange(double value) {
  if (!std::isfinite(value)) return;
  dataMinimum_ = dataMinimum_ ? std::min(*dataMinimum_, value) : value;
  dataMaximum_ = dataMaximum_ ? std::max(*dataMaximum_, value) : value;
}

// With Minimum 5, no Maximum and data 1..3, the automatic end 3 lies below 5 and becomes 6, so
// 5..6 is shown.
void Axis::UpdateActualRange() {
  double minimum = 0.0;
  double maximum = 1.0;
  if (view_) {
    std::tie(minimum, maximum) = *view_;
  } else {
    if (dataMinimum_) {
      minimum = *dataMinimum_;
      maximum = *dataMaximum_;
      // A single value still gets a scale around it.
      if (minimum == maximum) {
        minimum -= 1.0;
        maximum += 1.0;
      }
    }
    // One fixed end with the automatic other end on its wrong side: keep one unit of range.
    if (minimum_ && !maximum_ && maximum <= *minimum_) maximum = *minimum_ + 1.0;
    if (maximum_ && !minimum_ && minimum >= *maximum_) minimum = *maximum_ - 1.0;
    minimum = minimum_.value_or(minimum);
    maximum = maximum_.value_or(maximum);
  }
  if (absoluteMinimum_) minimum = std::max(minimum, *absoluteMinimum_);
  if (absoluteMaximum_) maximum = std::min(maximum, *absoluteMaximum_);
  // The negated test also catches NaN. Throwing before the assignments keeps the previous actual
  // range.
  if (!(minimum < maximum)) {
    throw PlotError("Axis '" + key_ + "' has an empty range: minimum " +
                    core::FormatNumber(minimum, {}, core::Culture::Invariant()) +
                    " is not below maximum " +
                    core::FormatNumber(maximum, {}, core::Culture::Invariant()) + ".");
  }
  actualMinimum_ = minimum;
  actualMaximum_ = maximum;
}

}  // namespace platform::plot
