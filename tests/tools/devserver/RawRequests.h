#pragma once

#include <optional>
#include <string>

#include "platform/net/HttpContent.h"
#include "platform/net/HttpMethod.h"
#include "tools/devserver/DevServer.h"

namespace velkaro::devserver::test {

// A request as any client could send it, past the app's clients and their checks.
struct RawReply {
  int Status = 0;
  std::string Body;
};

RawReply Send(const DevServer& server, platform::net::HttpMethod method, const std::string& target,
              const std::optional<std::string>& token = std::nullopt,
              std::optional<platform::net::HttpContent> content = std::nullopt);

// A token of the server's user, from its token operation.
std::string SignIn(const DevServer& server, const std::string& user, const std::string& password);

}  // namespace velkaro::devserver::test
