#pragma once

#include <optional>
#include <string_view>

namespace platform::core {

// The double nearest the value of a JSON number's text, correctly rounded: infinite beyond the
// largest double and 0 nearer 0 than the least, each with the number's sign. The text must be a
// JSON number.
double NearestDouble(std::string_view jsonNumber);
// The double of a JSON number when the double is that number and its shortest text, which JSON is
// written with, is that number too: 2^64 is a double, yet it writes as 1.8446744073709552E19.
std::optional<double> ExactDouble(std::string_view jsonNumber);

}  // namespace platform::core
