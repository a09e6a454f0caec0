/*
 * Searches byte ranges with the standard library's matcher, using the pattern the constructor
 * compiled, and reports a malformed pattern as ArgumentError.
 */
#include "platform/core/Regex.h"

#include <fmt/format.h>

#include <utility>

#include "platform/core/Error.h"

namespace platform::core {
namespace {

std::regex Compile(const std::string& pattern) {
  try {
    return std::regex(pattern, std::regex::ECMAScript | std::regex::optimize);
  } catch (const std::regex_error& error) {
    throw ArgumentError(fmt::format("Invalid regular expression '{}': {}", pattern, error.what()));
  }
}

}  // namespace

// pattern_ is declared before regex_ and so is initialised first; swapping the two would have
// Compile read an unset string.
Regex::Regex(std::string pattern) : pattern_(std::move(pattern)), regex_(Compile(pattern_)) {}

bool Regex::IsMatch(std::string_view input) const {
  return std::regex_search(input.data(), input.data() + input.size(), regex_);
}

std::vector<RegexMatch> Regex::Matches(std::string_view input) const {
  std::vector<RegexMatch> matches;
  const char* begin = input.data();
  // The iterator moves on after an empty match by itself, so a* ends on any input; positions count
  // from begin.
  for (std::cregex_iterator it(begin, begin + input.size(), regex_), end; it != end; ++it) {
    const std::cmatch& match = *it;
    matches.push_back(RegexMatch{match.str(), static_cast<size_t>(match.position()),
                                 static_cast<size_t>(match.length())});
  }
  return matches;
}

}  // namespace platform::core
