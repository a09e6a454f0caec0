#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::ios::tests {

// Sets or (for none) unsets environment variables for as long as it lives, then puts back what
// they were.
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(
      const std::vector<std::pair<std::string, std::optional<std::string>>>& values);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace platform::ios::tests
