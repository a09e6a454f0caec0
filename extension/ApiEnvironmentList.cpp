#include "extension/ApiEnvironmentList.h"

#include <array>

#include "velkaro/BuildSettings.h"

namespace velkaro::extension {

std::string_view ApiEnvironmentList::Host(std::size_t index) {
  // Read at each call, so a build whose host settings are set at run time sees their values.
  const std::array<std::string_view, Count> hosts = {
      build::ApiHostProduction,  build::ApiHostTest,           build::ApiHostBeta,
      build::ApiHostDevelopment, build::ApiHostPrivateNetwork, build::ApiHostDeveloperMachine};
  return hosts.at(index);
}

std::optional<std::string> ApiEnvironmentList::BaseUrl(int64_t index) {
  if (static_cast<uint64_t>(index) >= Count) return std::nullopt;
  return "https://" + std::string(Host(static_cast<std::size_t>(index))) + "/velkaro.api";
}

}  // namespace velkaro::extension
