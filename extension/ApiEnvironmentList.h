#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velkaro::extension {

// The six API environments, in the order the app offers them: production, test, beta,
// development, a server on a private network and a developer's machine. Their hosts are build
// settings shared with the app, so an index means the same server in both programs.
class ApiEnvironmentList {
 public:
  static constexpr std::size_t Count = 6;

  // The host setting of the entry; index below Count.
  static std::string_view Host(std::size_t index);
  // "https://" + host + "/velkaro.api" of the entry; absent for an index outside 0 to 5.
  static std::optional<std::string> BaseUrl(int64_t index);
};

}  // namespace velkaro::extension
