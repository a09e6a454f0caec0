/*
 * Collects one query parameter across the requests that a loopback server recorded.
 */
#include "tests/support/QueryValues.h"

namespace velkaro::testing {

std::vector<std::optional<std::string>> QueryValues(
    const platform::net::testing::LoopbackServer& server, std::string_view name) {
  std::vector<std::optional<std::string>> values;
  for (const auto& request : server.Requests()) {
    std::optional<std::string> value;
    for (const auto& [key, text] : request.Query) {
      // There is no break, so the last of repeated parameters wins: a=1 and a=2 give 2.
      if (key == name) value = text;
    }
    values.push_back(value);
  }
  return values;
}

}  // namespace velkaro::testing
