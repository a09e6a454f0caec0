/*
 * Applies a list of environment changes in order, keeping the value each name had just before its
 * change, and undoes them on destruction.
 */
#include "tests/platform/ios/support/ScopedEnvironment.h"

#include <cstdlib>

namespace platform::ios::tests {
namespace {

void Put(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
}

}  // namespace

ScopedEnvironment::ScopedEnvironment(
    const std::vector<std::pair<std::string, std::optional<std::string>>>& values) {
  for (const auto& [name, value] : values) {
    const char* old = std::getenv(name.c_str());
    // Copied before Put runs, because setenv may overwrite the text that getenv points to. An
    // unset variable is kept as none, so that it is unset again.
    saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    Put(name, value);
  }
}

ScopedEnvironment::~ScopedEnvironment() {
  // Backwards, so that the oldest saved value wins for a name listed twice: setting A to 1, then
  // 2, over 0 saves 0 and 1, and must end on 0.
  for (auto entry = saved_.rbegin(); entry != saved_.rend(); ++entry)
    Put(entry->first, entry->second);
}

}  // namespace platform::ios::tests
