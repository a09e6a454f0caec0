/*
 * Turns column series into drawable segments in two passes. The first numbers the groups, because
 * every bar carries the final group count; the second walks the items and piles up the stacked
 * ones. The bars point at the series passed in, so those must outlive them.
 */
#include "platform/plot/ColumnStacking.h"

#include <cmath>
#include <map>
#include <utility>

namespace platform::plot {

std::vector<ColumnBar> StackColumns(std::span<const ColumnSeries* const> series) {
  std::vector<int> groupOf;
  std::map<const Axis*, int> stackGroups;
  int groupCount = 0;
  for (const ColumnSeries* one : series) {
    if (one->IsStacked()) {
      const auto [found, added] = stackGroups.try_emplace(one->YAxis(), groupCount);
      if (added) ++groupCount;
      groupOf.push_back(found->second);
    } else {
      groupOf.push_back(groupCount++);
    }
  }

  // (group, category) → top of the positive pile, bottom of the negative pile.
  std::map<std::pair<int, int>, std::pair<double, double>> piles;
  std::vector<ColumnBar> bars;
  for (std::size_t s = 0; s < series.size(); ++s) {
    const ColumnSeries& one = *series[s];
    for (std::size_t item = 0; item < one.Items().size(); ++item) {
      const double value = one.Items()[item].Value;
      if (!std::isfinite(value)) continue;
      ColumnBar bar{&one, item, one.CategoryOf(item), 0.0, value, groupOf[s], groupCount};
      if (one.IsStacked()) {
        // A new pile starts at 0 and 0. Stacked values 3, -2 and 4 in one category span 0 to 3, 0
        // to -2, and 3 to 7.
        auto& [positive, negative] = piles[{bar.Group, bar.Category}];
        double& base = value >= 0.0 ? positive : negative;
        bar.Bottom = base;
        bar.Top = base + value;
        base = bar.Top;
      }
      bars.push_back(bar);
    }
  }
  return bars;
}

}  // namespace platform::plot
