#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace velkaro {

// The six API environments that the stored "ApiUrl" index chooses from, in index order:
// production, test, beta, development, a server on a private network, a developer's machine.
// The hosts are build settings shared with the notification service.
class ApiEnvironmentList {
 public:
  static constexpr std::size_t Count = 6;

  static const std::array<std::string_view, Count>& Hosts();
  // "https://" + host + "/velkaro.api".
  static std::string BaseUrl(std::string_view host);
};

}  // namespace velkaro
