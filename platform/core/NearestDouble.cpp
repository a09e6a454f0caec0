#include "platform/core/NearestDouble.h"

#include <charconv>
#include <cmath>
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

std::optional<double> ExactDouble(std::string_view jsonNumber) {
  // Most fractions are told from a double by their last digit, before any double is read or
  // printed; every digit of the double is printed last.
  const std::optional<ExactDecimal> number = ExactDecimal::OfJsonNumber(jsonNumber);
  if (!number || !number->MayBeBinary()) return std::nullopt;
  const double value = NearestDouble(jsonNumber);
  if (!std::isfinite(value)) return std::nullopt;
  char shortest[32];
  const auto written =
      std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::scientific);
  const bool exact =
      ExactDecimal::OfJsonNumber(std::string_view(shortest, written.ptr - shortest)) == number &&
      ExactDecimal::OfDouble(value) == number;
  return exact ? std::optional<double>(value) : std::nullopt;
}

}  // namespace platform::core
