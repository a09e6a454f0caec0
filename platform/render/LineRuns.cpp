/*
 * Turns data points into screen polylines in one pass. Each finite point is scaled to the screen
 * and given to a reducer that holds at most two points of the current pixel column; a change of
 * column moves them into the run. A non-finite point or the end of the input closes both the
 * column and the run.
 */
#include "platform/render/LineRuns.h"

#include <cmath>
#include <optional>

namespace platform::render {
namespace {

// The points of one pixel column seen so far: the lowest and the highest on screen, in the
// order in which they came.
class ColumnReducer {
 public:
  bool Accepts(double column) const { return open_ && column == column_; }

  void Start(double column, Point point) {
    open_ = true;
    column_ = column;
    first_ = point;
    second_.reset();
  }

  void Add(Point point) {
    if (!second_) {
      second_ = point;
      return;
    }
    // Keep the two extremes of the three, in their order.
    const Point candidates[3] = {first_, *second_, point};
    int low = 0;
    int high = 0;
    // Screen Y values 5, 9, 2 give low = 2 and high = 1, so 9 and then 2 stay. Ties take the first
    // low and the last high, so the indices differ even when all three are equal.
    for (int i = 1; i < 3; ++i) {
      if (candidates[i].Y < candidates[low].Y) low = i;
      if (candidates[i].Y >= candidates[high].Y) high = i;
    }
    first_ = candidates[std::min(low, high)];
    second_ = candidates[std::max(low, high)];
  }

  void FlushInto(std::vector<Point>& run) {
    if (!open_) return;
    run.push_back(first_);
    if (second_) run.push_back(*second_);
    // A closed column accepts nothing, so a point after a gap starts afresh even in the same
    // column.
    open_ = false;
  }

 private:
  bool open_ = false;
  double column_ = 0.0;
  Point first_;
  std::optional<Point> second_;
};

}  // namespace

std::vector<std::vector<Point>> BuildLineRuns(std::span<const plot::DataPoint> points,
                                              const AxisScale& x, const AxisScale& y) {
  std::vector<std::vector<Point>> runs;
  std::vector<Point> run;
  ColumnReducer column;
  auto endRun = [&] {
    column.FlushInto(run);
    if (!run.empty()) runs.push_back(std::move(run));
    // A moved-from vector has unspecified contents; clearing readies it for the next run.
    run.clear();
  };
  for (const plot::DataPoint& point : points) {
    if (!std::isfinite(point.X) || !std::isfinite(point.Y)) {
      endRun();
      continue;
    }
    const Point screen{x.ToScreen(point.X), y.ToScreen(point.Y)};
    const double pixelColumn = std::floor(screen.X);
    if (column.Accepts(pixelColumn)) {
      column.Add(screen);
    } else {
      column.FlushInto(run);
      column.Start(pixelColumn, screen);
    }
  }
  endRun();
  return runs;
}

}  // namespace platform::render
