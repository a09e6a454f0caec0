#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/testing/LoopbackServer.h"

namespace velkaro::testing {

// The value of that query parameter in each request the server got, in order; none for a request
// without it.
std::vector<std::optional<std::string>> QueryValues(
    const platform::net::testing::LoopbackServer& server, std::string_view name);

}  // namespace velkaro::testing
