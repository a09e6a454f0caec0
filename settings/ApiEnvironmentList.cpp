/*
 * Supplies the build's host names and wraps a host into an API base URL; the array's order gives
 * stored indexes their meaning, so reordering it would redirect saved choices.
 */
#include "settings/ApiEnvironmentList.h"

#include "velkaro/BuildSettings.h"

namespace velkaro {

const std::array<std::string_view, ApiEnvironmentList::Count>& ApiEnvironmentList::Hosts() {
  static constexpr std::array<std::string_view, Count> hosts{
      build::ApiHostProduction,  build::ApiHostTest,           build::ApiHostBeta,
      build::ApiHostDevelopment, build::ApiHostPrivateNetwork, build::ApiHostDeveloperMachine};
  return hosts;
}

std::string ApiEnvironmentList::BaseUrl(std::string_view host) {
  return "https://" + std::string(host) + "/velkaro.api";
}

}  // namespace velkaro
