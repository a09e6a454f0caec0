#pragma once

#include <boost/describe/enum.hpp>

namespace platform::dialogs {

// How the loading overlay covers the screen behind it.
enum class MaskType { Default, None, Clear, Black, Gradient };
BOOST_DESCRIBE_ENUM(MaskType, Default, None, Clear, Black, Gradient)

}  // namespace platform::dialogs
