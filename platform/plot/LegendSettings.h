#pragma once

#include <boost/describe/enum.hpp>
#include <string>

#include "platform/core/Color.h"

namespace platform::plot {

enum class LegendOrientation { Vertical, Horizontal };
BOOST_DESCRIBE_ENUM(LegendOrientation, Vertical, Horizontal)

// Inside a corner of the plot area, or outside it in the margin.
enum class LegendPlacement { Inside, Outside };
BOOST_DESCRIBE_ENUM(LegendPlacement, Inside, Outside)

enum class LegendPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight };
BOOST_DESCRIBE_ENUM(LegendPosition, TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter,
                    BottomRight)

// How the legend of a model looks: one entry per series with a title. By default it stands
// outside the plot area, where it covers no data, with its entries side by side so that it takes
// little room from the plot. Default colours draw no background and no border.
struct LegendSettings {
  std::string Title;
  LegendOrientation Orientation = LegendOrientation::Horizontal;
  LegendPlacement Placement = LegendPlacement::Outside;
  LegendPosition Position = LegendPosition::TopRight;
  core::Color Background = core::Color::Default();
  core::Color BorderColor = core::Color::Default();
};

}  // namespace platform::plot
