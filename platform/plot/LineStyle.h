#pragma once

#include <boost/describe/enum.hpp>

namespace platform::plot {

// How grid lines and annotation lines are stroked. Automatic lets the drawing choose: solid for
// major grid lines and lines, dotted for minor grid lines.
enum class LineStyle { Solid, Dot, Automatic, None };
BOOST_DESCRIBE_ENUM(LineStyle, Solid, Dot, Automatic, None)

}  // namespace platform::plot
