#include "platform/plot/CategoryAxis.h"

#include <cmath>

#include "platform/core/Error.h"

namespace platform::plot {

CategoryAxis::CategoryAxis() { SetPosition(AxisPosition::Bottom); }

void CategoryAxis::SetGapWidth(double value) {
  if (!std::isfinite(value) || value < 0.0) {
    throw core::ArgumentOutOfRangeError("value", "A gap width cannot be negative.");
  }
  gapWidth_ = value;
}

AxisTicks CategoryAxis::Ticks(double pixelLength, double minimumSpacing) const {
  AxisTicks ticks;
  const double range = ActualMaximum() - ActualMinimum();
  if (!(pixelLength > 0.0) || !(range > 0.0)) return ticks;
  const double slotPixels = pixelLength / range;
  // Slots thinner than a pixel get no borders of their own.
  const double borderEvery = std::ceil(1.0 / std::min(slotPixels, 1.0));
  const double labelEvery = std::max(1.0, std::ceil(minimumSpacing / slotPixels));

  const double firstBorder = std::ceil(ActualMinimum() - 0.5);
  for (double border = firstBorder; border + 0.5 <= ActualMaximum(); border += borderEvery) {
    ticks.Major.push_back(border + 0.5);
  }
  const double firstCentre = std::ceil(ActualMinimum() / labelEvery) * labelEvery;
  for (double centre = firstCentre; centre <= ActualMaximum(); centre += labelEvery) {
    ticks.Labels.push_back({centre, FormatLabel(centre)});
  }
  return ticks;
}

std::string CategoryAxis::DefaultLabel(double value) const {
  const double index = std::round(value);
  if (index < 0.0 || index >= static_cast<double>(labels_.size())) return {};
  return labels_[static_cast<std::size_t>(index)];
}

}  // namespace platform::plot
