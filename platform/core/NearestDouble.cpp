#include "platform/core/NearestDouble.h"

#include <charconv>
#include <limits>
#include <optional>

#include "platform/core/ExactDecimal.h"

namespace platform::core {

double NearestDouble(std::string_view jsonNumber) {
  double value = 0;
  const auto [end, error] =
      std::from_chars(jsonNumber.data(), jsonNumber.data() + jsonNumber.size(), value);
  if (error != std::errc::result_out_of_range) return value;
  const std::optional<ExactDecimal> number = ExactDecimal::OfJsonNumber(jsonNumber);
  const double magnitude =
      number && number->Magnitude() < 0 ? 0.0 : std::numeric_limits<double>::infinity();
  return jsonNumber.starts_with('-') ? -magnitude : magnitude;
}

}  // namespace platform::core
