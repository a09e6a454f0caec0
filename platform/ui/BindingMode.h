#pragma once

#include <boost/describe/enum.hpp>

namespace platform::ui {

// Default means the target property's own default mode.
enum class BindingMode { Default, OneWay, TwoWay };
BOOST_DESCRIBE_ENUM(BindingMode, Default, OneWay, TwoWay)

}  // namespace platform::ui
