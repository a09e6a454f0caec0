#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/plot/ColumnSeries.h"

namespace platform::plot {

// One drawn column segment in axis units. Group says which of the GroupCount columns of a
// category slot it stands in: all stacked series of one vertical axis share a group, every other
// series has its own.
struct ColumnBar {
  const ColumnSeries* Series = nullptr;
  std::size_t Item = 0;
  int Category = 0;
  double Bottom = 0.0;
  double Top = 0.0;
  int Group = 0;
  int GroupCount = 1;
};

// The segments of the series (vertical axes resolved) in series and item order. Positive values
// of a stack pile up from 0, negative ones down from 0; items without a finite value have none.
std::vector<ColumnBar> StackColumns(std::span<const ColumnSeries* const> series);

}  // namespace platform::plot
