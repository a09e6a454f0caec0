/*
 * Turns a table of operation descriptions into functions that each send one call. The constructor
 * checks the table and then freezes it behind a shared pointer, which every request function also
 * holds, so such a function can outlive the builder. In a call the boxed arguments go through
 * BuildRequest to the client, and the response task goes to the operation's Reply along with a
 * ReplyReader made for that call.
 */
#include "platform/net/RequestBuilder.h"

#include <algorithm>

#include "platform/core/Error.h"
#include "platform/net/UrlBuilder.h"

namespace platform::net {
namespace {

// Gives the types in declared order. Together with the name they identify an operation, both in
// the duplicate check and in Describe.
std::vector<std::type_index> TypesOf(const OperationDescription& operation) {
  std::vector<std::type_index> types;
  for (const auto& parameter : operation.Parameters) types.push_back(parameter.Type);
  return types;
}

// Checks that each path parameter has its placeholder. The reverse case, a placeholder that no
// parameter fills, surfaces in AppendPath when it finds no value for the name.
void Check(const OperationDescription& operation) {
  int bodies = 0;
  for (const auto& parameter : operation.Parameters) {
    if (parameter.Kind == ParameterKind::Body) ++bodies;
    if (parameter.Kind == ParameterKind::Path &&
        operation.PathTemplate.find("{" + parameter.Name + "}") == std::string::npos) {
      throw core::ArgumentError("Operation " + operation.Name + " has no place for path value " +
                                parameter.Name + ".");
    }
  }
  if (bodies > 1) throw core::ArgumentError("Operation " + operation.Name + " has two bodies.");
}

// Sorts the arguments by kind before it writes the URL, because UrlBuilder refuses a path once a
// query has been added, while parameters may be declared in any order.
HttpRequest BuildRequest(const OperationDescription& operation, const HttpClient& client,
                         const std::vector<std::any>& arguments,
                         const json::JsonSerializer& serializer) {
  if (arguments.size() != operation.Parameters.size()) {
    throw core::ArgumentError("Operation " + operation.Name + " takes " +
                              std::to_string(operation.Parameters.size()) + " arguments.");
  }
  if (!client.BaseAddress()) {
    throw core::InvalidOperationError("The HTTP client of a REST client needs a base address.");
  }
  std::map<std::string, std::string, std::less<>> pathValues;
  // The name pointers refer into the operation's description, which outlives this function. A
  // vector keeps the declared order and repeated names, which a map would lose.
  std::vector<std::pair<const std::string*, std::optional<std::string>>> queryValues;
  std::optional<HttpContent> content;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const ParameterDescription& parameter = operation.Parameters[i];
    switch (parameter.Kind) {
      case ParameterKind::Path:
        // A value without text is left out of the map, so AppendPath throws ArgumentMissingError
        // with the parameter's name.
        if (auto text = parameter.Text(arguments[i])) pathValues.emplace(parameter.Name, *text);
        break;
      case ParameterKind::Query:
        // An absent value is kept here as nullopt and dropped by AddQuery.
        queryValues.emplace_back(&parameter.Name, parameter.Text(arguments[i]));
        break;
      case ParameterKind::Body:
        if (!arguments[i].has_value()) throw core::ArgumentMissingError(parameter.Name);
        content = parameter.Content(arguments[i], serializer);
        break;
    }
  }
  UrlBuilder url(*client.BaseAddress());
  url.AppendPath(operation.PathTemplate, pathValues);
  for (const auto& [name, value] : queryValues) url.AddQuery(*name, value);

  HttpRequest request(operation.Method, url.ToString());
  if (operation.AuthorizationScheme) {
    request.SetAuthorization(AuthenticationHeaderValue(*operation.AuthorizationScheme));
  }
  if (content) request.SetContent(std::move(*content));
  return request;
}

// The most items a list of the reply may hold: the page size the call asks for, if any.
std::optional<std::size_t> ItemsAskedFor(const OperationDescription& operation,
                                         const std::vector<std::any>& arguments) {
  // This also runs when BuildRequest has refused the call for a wrong argument count, so the index
  // is checked against both lists.
  for (size_t i = 0; i < operation.Parameters.size() && i < arguments.size(); ++i) {
    if (!operation.Parameters[i].LimitsItems) continue;
    // The pointer form of any_cast gives null for an empty or differently typed argument instead
    // of throwing. A size of 50 limits lists to 50 items; 0 or -1 sets no limit, and the search
    // goes on.
    const auto* size = std::any_cast<int32_t>(&arguments[i]);
    if (size != nullptr && *size > 0) return static_cast<std::size_t>(*size);
  }
  return std::nullopt;
}

}  // namespace

RequestBuilder::RequestBuilder(std::vector<OperationDescription> operations, RestSettings settings)
    : json_(std::make_shared<const json::JsonSerializer>(std::move(settings.Json))) {
  for (size_t i = 0; i < operations.size(); ++i) {
    Check(operations[i]);
    // Comparing with the earlier operations only covers each pair once. Operations that share a
    // name but differ in parameter types pass as overloads.
    for (size_t j = 0; j < i; ++j) {
      if (operations[j].Name == operations[i].Name &&
          TypesOf(operations[j]) == TypesOf(operations[i])) {
        throw core::ArgumentError("Operation " + operations[i].Name + " is described twice.");
      }
    }
  }
  // From here on the vector is constant, so pointers to its elements stay valid as long as someone
  // holds it.
  operations_ = std::make_shared<const std::vector<OperationDescription>>(std::move(operations));
}

// The constructor has ruled out duplicates, so the first match is the only one. The reference is
// valid while the shared table lives.
const OperationDescription& RequestBuilder::Describe(
    std::string_view operationName, const std::vector<std::type_index>& parameterTypes) const {
  const auto found =
      std::find_if(operations_->begin(), operations_->end(), [&](const OperationDescription& op) {
        return op.Name == operationName && TypesOf(op) == parameterTypes;
      });
  if (found == operations_->end()) {
    throw core::KeyNotFoundError("No operation " + std::string(operationName) +
                                 " with these parameter types is described.");
  }
  return *found;
}

RequestBuilder::RequestFunction RequestBuilder::GetRequestFunction(
    std::string_view operationName, const std::vector<std::type_index>& parameterTypes) const {
  // A plain pointer into the table; the function returned below captures operations_ beside it to
  // keep the element alive.
  const OperationDescription* operation = &Describe(operationName, parameterTypes);
  return [operations = operations_, operation, json = json_](
             const HttpClient& client, const std::vector<std::any>& arguments) -> std::any {
    std::string url;
    // Turns an exception thrown while building or sending into a failed task, so the caller meets
    // it in the same place as a network failure.
    const auto send = [&]() -> async::Task<HttpResponse> {
      try {
        HttpRequest request = BuildRequest(*operation, client, arguments, *json);
        // Noted before the request is moved away, for the reader's error messages. It stays empty
        // when BuildRequest throws.
        url = request.Url();
        return client.SendAsync(std::move(request));
      } catch (...) {
        return async::Task<HttpResponse>::FromError(std::current_exception());
      }
    };
    async::Task<HttpResponse> response = send();
    return operation->Reply(std::move(response), ReplyReader(operation->Method, url, json,
                                                             ItemsAskedFor(*operation, arguments)));
  };
}

}  // namespace platform::net
