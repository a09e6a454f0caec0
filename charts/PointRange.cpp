/*
 * Finds the smallest and largest position in a series in one pass, starting from the first point
 * or item so that no sentinel value can leak into the result.
 */
#include "charts/PointRange.h"

#include <algorithm>

namespace velkaro {

std::optional<PointRange> PointRange::OfX(const platform::plot::LineSeries& series) {
  const auto& points = series.Points();
  if (points.empty()) return std::nullopt;
  PointRange range{points.front().X, points.front().X};
  for (const auto& point : points) {
    range.Lo = std::min(range.Lo, point.X);
    range.Hi = std::max(range.Hi, point.X);
  }
  return range;
}

// Positions are asked of the series through CategoryOf; items at 3, 0 and 7 give Lo 0 and Hi 7.
std::optional<PointRange> PointRange::OfCategories(const platform::plot::ColumnSeries& series) {
  if (series.Items().empty()) return std::nullopt;
  const double first = series.CategoryOf(0);
  PointRange range{first, first};
  for (std::size_t i = 1; i < series.Items().size(); ++i) {
    const double category = series.CategoryOf(i);
    range.Lo = std::min(range.Lo, category);
    range.Hi = std::max(range.Hi, category);
  }
  return range;
}

}  // namespace velkaro
