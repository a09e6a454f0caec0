#pragma once

#include <string>
#include <vector>

#include "platform/plot/Axis.h"

namespace platform::plot {

// A horizontal axis of categories: category i is centred on the value i, its slot spans
// i - 0.5 to i + 0.5, and its label is Labels()[i].
class CategoryAxis final : public Axis {
 public:
  CategoryAxis();

  std::vector<std::string>& Labels() { return labels_; }
  const std::vector<std::string>& Labels() const { return labels_; }

  // The space between neighbouring columns as a fraction of one column's width; a negative or
  // non-finite value throws ArgumentOutOfRangeError.
  double GapWidth() const { return gapWidth_; }
  void SetGapWidth(double value);

  // Major ticks on the slot borders, labels under the slot centres (every n-th label when the
  // slots are narrower than minimumSpacing).
  AxisTicks Ticks(double pixelLength, double minimumSpacing) const override;

 protected:
  // The category's label, empty for an index without one.
  std::string DefaultLabel(double value) const override;

 private:
  std::vector<std::string> labels_;
  double gapWidth_ = 1.0;
};

}  // namespace platform::plot
