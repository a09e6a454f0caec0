#pragma once

#include <optional>

#include "platform/plot/ColumnSeries.h"
#include "platform/plot/LineSeries.h"

namespace velkaro {

// The smallest and largest position of a series' points.
struct PointRange {
  double Lo = -1;
  double Hi = -1;

  // What a series without points counts as where a chart's range rule takes every series.
  static constexpr PointRange Empty() { return {}; }
  // Over the points' X; none without points.
  static std::optional<PointRange> OfX(const platform::plot::LineSeries& series);
  // Over the items' category indices; none without items.
  static std::optional<PointRange> OfCategories(const platform::plot::ColumnSeries& series);
};

}  // namespace velkaro
