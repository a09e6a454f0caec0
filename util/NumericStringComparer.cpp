#include "util/NumericStringComparer.h"

#include <cstdint>

#include "platform/collation/CultureCollator.h"
#include "platform/core/Comparison.h"
#include "platform/core/NumberParse.h"

namespace velkaro {

namespace {

// A sort reads every key many times, and keys are mostly plain digits: up to nine of them always
// fit and read alike in every culture, so they are read here; other texts take the culture's way.
std::optional<int32_t> NumberOf(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  if (text->empty() || text->size() > 9) return platform::core::TryParseInt32(*text);
  int32_t number = 0;
  for (const char c : *text) {
    if (c < '0' || c > '9') return platform::core::TryParseInt32(*text);
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace

int NumericStringComparer::Compare(const std::optional<std::string>& x,
                                   const std::optional<std::string>& y) const {
  const std::optional<int32_t> first = NumberOf(x);
  const std::optional<int32_t> second = NumberOf(y);
  if (first && second) return platform::core::CompareValues(*first, *second);
  if (!first && !second) return platform::collation::CultureCollator::CompareOptional(x, y);
  return first ? -1 : 1;
}

int NumericStringComparer::operator()(const std::optional<std::string>& x,
                                      const std::optional<std::string>& y) const {
  return Compare(x, y);
}

}  // namespace velkaro
