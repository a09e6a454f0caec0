/*
 * Names the two directions a stack can run in and describes them for Boost.Describe.
 */
#pragma once

#include <boost/describe/enum.hpp>

namespace platform::ui {

enum class StackOrientation { Vertical, Horizontal };
BOOST_DESCRIBE_ENUM(StackOrientation, Vertical, Horizontal)

}  // namespace platform::ui
