#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/JsonError.h"
#include "platform/json/JsonSerializer.h"
#include "platform/net/OperationDescription.h"
#include "platform/net/testing/LoopbackServer.h"
#include "tools/devserver/RequestError.h"

namespace velkaro::devserver {

// The values a request carries for the parameters its operation declares, read by name and type
// as the description says: path and query values as text, the body as JSON. A value that does
// not read as its type is a RequestError 400; a name or type the description lacks is a
// logic_error, a mistake of the server's own.
class RequestArguments {
 public:
  RequestArguments(const platform::net::OperationDescription& operation,
                   const platform::net::testing::ReceivedRequest& request,
                   const platform::json::JsonSerializer& json)
      : operation_(operation), request_(request), json_(json) {}

  // Missing is a 400.
  int32_t Int32(std::string_view name) const;
  int64_t Int64(std::string_view name) const;
  std::optional<std::string> Text(std::string_view name) const;
  // Text that must be there.
  std::string RequiredText(std::string_view name) const;

  template <class T>
  T Body() const {
    Declared(typeid(T), platform::net::ParameterKind::Body, "body");
    try {
      return json_.Deserialize<T>(request_.Body);
    } catch (const platform::json::JsonError&) {
      throw RequestError(400, "The body is not what the operation takes.");
    }
  }

 private:
  const platform::net::ParameterDescription& Declared(std::type_index type,
                                                      platform::net::ParameterKind kind,
                                                      std::string_view name) const;
  const platform::net::ParameterDescription& Value(std::type_index type, std::string_view name,
                                                   std::optional<std::string>& text) const;
  template <class I>
  I Integer(std::string_view name) const;

  const platform::net::OperationDescription& operation_;
  const platform::net::testing::ReceivedRequest& request_;
  const platform::json::JsonSerializer& json_;
};

}  // namespace velkaro::devserver
