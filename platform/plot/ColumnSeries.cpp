/*
 * Resolves an item's category; a position outside the list throws through at().
 */
#include "platform/plot/ColumnSeries.h"

namespace platform::plot {

int ColumnSeries::CategoryOf(std::size_t itemIndex) const {
  const int index = items_.at(itemIndex).CategoryIndex;
  return index < 0 ? static_cast<int>(itemIndex) : index;
}

}  // namespace platform::plot
