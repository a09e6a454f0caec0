/*
 * Checks how data points become runs of screen vertices: where a line is split, and how dense
 * points are thinned without losing their peaks. Both tests build two axis scales, pass them with
 * the points to the builder and inspect the runs it returns.
 */
#include "platform/render/LineRuns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace platform::render {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(LineRunsTest, NonFiniteValuesSplitTheLine) {
  const AxisScale x(0, 10, 0, 100);
  const AxisScale y(0, 10, 100, 0);
  // The points at indices 2, 5 and 7 each have a non-finite value, which leaves the runs {0, 1},
  // {3, 4} and {6}. A lone point still makes a run.
  const std::vector<plot::DataPoint> points = {
      {0, 1}, {1, 2},   {2, NaN}, {3, 4},
      {4, 5}, {NaN, 1}, {6, 6},   {7, std::numeric_limits<double>::infinity()}};
  const auto runs = BuildLineRuns(points, x, y);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].size(), 2u);
  EXPECT_EQ(runs[1].size(), 2u);
  EXPECT_EQ(runs[2].size(), 1u);
  // The point (3, 4): x gives 30, and y gives 100 - 40 = 60 because its screen range runs
  // downwards.
  EXPECT_DOUBLE_EQ(runs[1][0].X, 30);
  EXPECT_DOUBLE_EQ(runs[1][0].Y, 60);
  EXPECT_TRUE(BuildLineRuns({}, x, y).empty());
}

TEST(LineRunsTest, DensePointsKeepTwoVerticesPerPixelColumnWithTheirExtremes) {
  const AxisScale x(0, 10'000, 0, 100);
  const AxisScale y(-1, 1, 100, 0);
  std::vector<plot::DataPoint> points;
  // 10,000 points over 100 pixels put 100 points in each column.
  for (int i = 0; i < 10'000; ++i) points.push_back({double(i), std::sin(i * 0.37)});
  const auto runs = BuildLineRuns(points, x, y);
  ASSERT_EQ(runs.size(), 1u);

  std::map<int, std::vector<Point>> columns;
  for (const Point& vertex : runs[0]) columns[int(std::floor(vertex.X))].push_back(vertex);
  EXPECT_EQ(columns.size(), 100u);
  for (const auto& [column, vertices] : columns) {
    SCOPED_TRACE(column);
    ASSERT_LE(vertices.size(), 2u);
    // The sine reaches nearly its peaks within every 100 points of a column.
    double low = vertices[0].Y, high = vertices[0].Y;
    for (const Point& vertex : vertices) {
      low = std::min(low, vertex.Y);
      high = std::max(high, vertex.Y);
    }
    // Screen y is 50 * (1 - value), so below 1 means a sine above 0.98, and above 99 one below
    // -0.98.
    EXPECT_LT(low, 1);
    EXPECT_GT(high, 99);
  }
}

}  // namespace
}  // namespace platform::render
