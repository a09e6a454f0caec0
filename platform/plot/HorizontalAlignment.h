#pragma once

#include <boost/describe/enum.hpp>

namespace platform::plot {

// Where a text stands against its anchor point: Left starts the text at the point.
enum class HorizontalAlignment { Left, Center, Right };
BOOST_DESCRIBE_ENUM(HorizontalAlignment, Left, Center, Right)

}  // namespace platform::plot
