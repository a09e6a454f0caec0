#pragma once

#include <cstddef>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace platform::core {

// One match of a regular expression: its text and byte position in the searched text.
struct RegexMatch {
  std::string Value;
  size_t Position = 0;
  size_t Length = 0;
  bool operator==(const RegexMatch&) const = default;
};

// A regular expression (ECMAScript syntax) compiled once at construction and then used from any
// number of threads. The standard matcher recurses once per character of a match, so it suits
// short texts: a single match tens of thousands of characters long exhausts the stack.
class Regex {
 public:
  // Throws ArgumentError for a malformed pattern.
  explicit Regex(std::string pattern);

  const std::string& Pattern() const { return pattern_; }
  // True when the pattern matches somewhere in input.
  bool IsMatch(std::string_view input) const;
  // Every match from left to right, each search continuing after the previous match.
  std::vector<RegexMatch> Matches(std::string_view input) const;

 private:
  std::string pattern_;
  std::regex regex_;
};

}  // namespace platform::core
