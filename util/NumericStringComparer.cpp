#include "util/NumericStringComparer.h"

#include <cstdint>

#include "platform/core/Comparison.h"
#include "platform/core/NumberParse.h"

namespace velkaro {

namespace {

std::optional<int32_t> NumberOf(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return platform::core::TryParseInt32(*text);
}

}  // namespace

int NumericStringComparer::Compare(const std::optional<std::string>& x,
                                   const std::optional<std::string>& y) const {
  const std::optional<int32_t> first = NumberOf(x);
  const std::optional<int32_t> second = NumberOf(y);
  if (first && second) return platform::core::CompareValues(*first, *second);
  if (!first && !second) return platform::core::CompareValues(x, y);
  return first ? -1 : 1;
}

int NumericStringComparer::operator()(const std::optional<std::string>& x,
                                      const std::optional<std::string>& y) const {
  return Compare(x, y);
}

}  // namespace velkaro
