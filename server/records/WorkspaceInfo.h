#pragma once

#include <boost/describe/class.hpp>
#include <optional>
#include <string>

namespace velkaro {

// A workspace the user may open: the text its token request sends, and how it is named.
struct WorkspaceInfo {
  // Sent with the token request of an open workspace.
  std::optional<std::string> RefreshText{};
  // The user's key in the workspace.
  std::optional<std::string> Ref2{};
  std::optional<std::string> DisplayName{};
};

BOOST_DESCRIBE_STRUCT(WorkspaceInfo, (), (RefreshText, Ref2, DisplayName))

}  // namespace velkaro
