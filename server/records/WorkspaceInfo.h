#pragma once

#include <boost/describe/class.hpp>
#include <optional>
#include <string>

namespace velkaro {

// A workspace the user may open: the text its token request sends, and how it is named.
struct WorkspaceInfo {
  // Sent with the token request while the workspace is open; the user's key in it.
  std::optional<std::string> RefreshText{};
  std::optional<std::string> Ref2{};
  // What the user sees of it.
  std::optional<std::string> DisplayName{};
};

BOOST_DESCRIBE_STRUCT(WorkspaceInfo, (), (RefreshText, Ref2, DisplayName))

}  // namespace velkaro
