#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/json/JsonSerializer.h"
#include "platform/net/HttpClient.h"
#include "platform/net/OperationDescription.h"
#include "platform/net/RestSettings.h"

namespace platform::net {

// Makes the request functions of an interface from its table of operation descriptions. A
// request function sends one call of its operation over the HTTP client it is given and
// returns the operation's task, boxed (async::Task<Reply>, or async::Task<> without a reply).
// Everything the request meets, from a missing path value to an unreadable reply, arrives
// as that task's failure.
class RequestBuilder {
 public:
  using RequestFunction =
      std::function<std::any(const HttpClient& client, const std::vector<std::any>& arguments)>;

  // Throws ArgumentError for a table that cannot work: an operation with two bodies, a path
  // parameter its template lacks, or two operations of one name with the same parameter types.
  RequestBuilder(std::vector<OperationDescription> operations, RestSettings settings = {});

  // The function of the operation with this name and exactly these parameter types, so
  // overloads of one name are told apart. Unknown ones throw KeyNotFoundError.
  RequestFunction GetRequestFunction(std::string_view operationName,
                                     const std::vector<std::type_index>& parameterTypes) const;
  // The description behind that function, found by the same rule.
  const OperationDescription& Describe(std::string_view operationName,
                                       const std::vector<std::type_index>& parameterTypes) const;

  const std::vector<OperationDescription>& Operations() const { return *operations_; }

 private:
  std::shared_ptr<const std::vector<OperationDescription>> operations_;
  std::shared_ptr<const json::JsonSerializer> json_;
};

}  // namespace platform::net
