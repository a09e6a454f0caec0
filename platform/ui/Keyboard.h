#pragma once

#include <boost/describe/enum.hpp>

namespace platform::ui {

// The soft keyboard a text input asks for; None shows no keyboard when it takes the focus.
enum class Keyboard { Default, None, NumberPad };
BOOST_DESCRIBE_ENUM(Keyboard, Default, None, NumberPad)

}  // namespace platform::ui
