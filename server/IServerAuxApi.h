#pragma once

#include <memory>

#include "platform/async/Task.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlEncoding.h"
#include "server/records/TokenReply.h"

namespace velkaro {

// The server's token interface, called without authorization.
class IServerAuxApi {
 public:
  virtual ~IServerAuxApi() = default;

  virtual std::shared_ptr<platform::net::HttpClient> Client() const = 0;
  // Sends the form's fields in their order; a refused sign-in fails with ApiError 401.
  virtual platform::async::Task<TokenReply> AuxOperation(platform::net::FormFields body) = 0;
};

}  // namespace velkaro
