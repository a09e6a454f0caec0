#include "util/NaturalSortComparer.h"

#include <algorithm>
#include <cstddef>

#include "platform/collation/CultureCollator.h"
#include "platform/core/Comparison.h"

namespace velkaro {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The run that starts at pos, and pos moved past it. Cut by a scan rather than a regular
// expression, whose matcher recurses once per character of a long server text.
std::string_view NextChunk(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  const bool digits = IsDigit(text[pos]);
  while (pos < text.size() && IsDigit(text[pos]) == digits) ++pos;
  return text.substr(start, pos - start);
}

// Two digit runs by value, whatever their length: leading zeros dropped, the shorter is smaller,
// then digit by digit.
int CompareDigits(std::string_view a, std::string_view b) {
  a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
  b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int order = a.compare(b);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int CompareChunks(std::string_view a, std::string_view b) {
  const bool aNumber = NaturalSortComparer::IsNumberChunk(a);
  const bool bNumber = NaturalSortComparer::IsNumberChunk(b);
  if (aNumber && bNumber) return CompareDigits(a, b);
  if (!aNumber && !bNumber) return platform::collation::CultureCollator::Compare(a, b);
  return aNumber ? -1 : 1;
}

}  // namespace

const NaturalSortComparer& NaturalSortComparer::Instance() {
  static const NaturalSortComparer instance;
  return instance;
}

bool NaturalSortComparer::IsNumberChunk(std::string_view chunk) {
  return !chunk.empty() && std::all_of(chunk.begin(), chunk.end(), IsDigit);
}

int NaturalSortComparer::Compare(const std::optional<std::string>& x,
                                 const std::optional<std::string>& y) const {
  if (!x || !y) return platform::core::CompareValues(x.has_value(), y.has_value());
  const std::string_view a = *x;
  const std::string_view b = *y;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const int order = CompareChunks(NextChunk(a, i), NextChunk(b, j));
    if (order != 0) return order;
  }
  // Every pair was equal: the text with runs left over has more of them.
  return platform::core::CompareValues(i < a.size(), j < b.size());
}

int NaturalSortComparer::operator()(const std::optional<std::string>& x,
                                    const std::optional<std::string>& y) const {
  return Compare(x, y);
}

}  // namespace velkaro
