#pragma once

#include <string>

namespace velkaro {

// One server environment the app can talk to.
struct ApiEnvironment {
  std::string Name;
  std::string BaseUrl;

  bool operator==(const ApiEnvironment&) const = default;
};

}  // namespace velkaro
