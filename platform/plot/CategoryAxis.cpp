/*
 * Lays out an axis whose categories sit one unit apart. Ticks turns the visible range into pixels
 * per slot, thins borders and labels independently of each other, then walks each set by index.
 * DefaultLabel looks the text up in labels_ and leaves positions outside that list blank.
 */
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
  // With 20-pixel slots and a minimumSpacing of 50, ceil(2.5) puts a label on every third
  // category.
  const double labelEvery = std::max(1.0, std::ceil(minimumSpacing / slotPixels));

  // Counted, not stepped: far from zero, adding one may change nothing.
  const double firstBorder = std::ceil(ActualMinimum() - 0.5);
  // A minimum of -0.5 gives a firstBorder of -1, so the first tick lands on -0.5.
  const double borders = std::floor((ActualMaximum() - 0.5 - firstBorder) / borderEvery);
  for (double i = 0; i <= borders; i += 1.0) {
    ticks.Major.push_back(firstBorder + i * borderEvery + 0.5);
  }
  // Starting on a multiple of labelEvery keeps the same categories labelled while the range
  // scrolls.
  const double firstCentre = std::ceil(ActualMinimum() / labelEvery) * labelEvery;
  const double centres = std::floor((ActualMaximum() - firstCentre) / labelEvery);
  for (double i = 0; i <= centres; i += 1.0) {
    const double centre = firstCentre + i * labelEvery;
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
