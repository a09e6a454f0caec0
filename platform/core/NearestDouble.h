#pragma once

#include <string_view>

namespace platform::core {

// The double nearest the value of a JSON number's text, correctly rounded: infinite beyond the
// largest double and 0 nearer 0 than the least, each with the number's sign. The text must be a
// JSON number.
double NearestDouble(std::string_view jsonNumber);

}  // namespace platform::core
