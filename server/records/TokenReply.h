#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/RecordOptions.h"
#include "platform/json/UnmappedMembers.h"

namespace velkaro {

// The reply to a token request: the access token and its lifetime in whole seconds. Whatever
// else the server sends is kept, so the stored reply is the reply as it came.
struct TokenReply {
  std::optional<std::string> AccessToken{};
  int32_t ExpiresIn{};
  std::optional<std::string> Ref2{};
  platform::json::UnmappedMembers Others{};
};

BOOST_DESCRIBE_STRUCT(TokenReply, (), (AccessToken, ExpiresIn, Ref2, Others))

// The token endpoint answers in the form of the token protocol.
inline platform::json::RecordOptions RecordOptionsOf(std::type_identity<TokenReply>) {
  return {.Members = {{"AccessToken", {.JsonName = "access_token"}},
                      {"ExpiresIn", {.JsonName = "expires_in"}},
                      {"Ref2", {.JsonName = "token_type"}}}};
}

}  // namespace velkaro
