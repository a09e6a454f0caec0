#pragma once

#include <span>
#include <vector>

#include "platform/plot/DataPoint.h"
#include "platform/render/AxisScale.h"
#include "platform/render/Geometry.h"

namespace platform::render {

// The screen polylines of a line series: a point with a non-finite coordinate ends one run and
// the next valid point starts another. Consecutive points that fall into one pixel column keep
// only their lowest and highest vertex, so no run has more than two vertices per column.
std::vector<std::vector<Point>> BuildLineRuns(std::span<const plot::DataPoint> points,
                                              const AxisScale& x, const AxisScale& y);

}  // namespace platform::render
