#pragma once

#include <string>

#include "platform/https/Endpoint.h"
#include "platform/https/Exchange.h"

namespace platform::https {

// The bytes of the request: request line, Host, Content-Length when there is a body or the method
// sends one (POST, PUT, PATCH), Connection: close (one request per connection), the request's
// own fields in their order, and the body. Throws ExchangeError (Refused) for a method or field
// name that is not a token, a value with a line break or other control character, and a field
// the transport writes itself.
std::string RequestText(const ExchangeRequest& request, const Endpoint& endpoint);

}  // namespace platform::https
