#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/async/Task.h"
#include "platform/json/JsonSerializer.h"
#include "platform/net/HttpContent.h"
#include "platform/net/HttpMethod.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/ReplyReader.h"
#include "platform/net/UrlEncoding.h"

namespace platform::net {

enum class ParameterKind { Path, Query, Body };

// One declared parameter of an operation. Arguments arrive boxed: 32- and 64-bit integers as
// int32_t and int64_t, texts as std::string (an empty box for a missing text), bodies as the
// body type itself.
struct ParameterDescription {
  std::string Name;
  ParameterKind Kind = ParameterKind::Query;
  std::type_index Type = typeid(void);
  // Path and query values as text; none for a missing text.
  std::function<std::optional<std::string>(const std::any&)> Text;
  // The request body.
  std::function<HttpContent(const std::any&, const json::JsonSerializer&)> Content;
  // A page size: no list of the reply may hold more items than it asks for.
  bool LimitsItems = false;
};

// Reads the response of an operation into the task its interface declares, boxed.
using ReplyFunction = std::function<std::any(async::Task<HttpResponse>, const ReplyReader&)>;

// What the REST layer needs to know of one interface operation: verb, path template with
// {name} placeholders, parameters in declared order, an Authorization scheme whose parameter
// a message handler fills in, and the reply type.
struct OperationDescription {
  std::string Name;
  HttpMethod Method = HttpMethod::Get;
  std::string PathTemplate;
  std::vector<ParameterDescription> Parameters;
  std::optional<std::string> AuthorizationScheme;
  std::type_index ReplyType = typeid(void);
  ReplyFunction Reply = [](async::Task<HttpResponse> response, const ReplyReader& reader) {
    return std::any(reader.ReadWhenDone<void>(std::move(response)));
  };

  OperationDescription(std::string name, HttpMethod method, std::string pathTemplate)
      : Name(std::move(name)), Method(method), PathTemplate(std::move(pathTemplate)) {}

  template <class T>
  OperationDescription& Path(std::string name) {
    Parameters.push_back({std::move(name), ParameterKind::Path, typeid(T), TextOf<T>(), {}});
    return *this;
  }

  template <class T>
  OperationDescription& Query(std::string name) {
    Parameters.push_back({std::move(name), ParameterKind::Query, typeid(T), TextOf<T>(), {}});
    return *this;
  }

  // The 32-bit page size of a paged operation, as a query value; a reply with a list of more
  // items than it asks for is refused.
  OperationDescription& PageSize(std::string name) {
    Query<int32_t>(std::move(name));
    Parameters.back().LimitsItems = true;
    return *this;
  }

  // A body written as JSON (a record or a list of records).
  template <class T>
  OperationDescription& JsonBody(std::string name = "body") {
    Parameters.push_back({std::move(name),
                          ParameterKind::Body,
                          typeid(T),
                          {},
                          [](const std::any& value, const json::JsonSerializer& serializer) {
                            return HttpContent::Json(
                                serializer.Serialize(std::any_cast<const T&>(value)));
                          }});
    return *this;
  }

  // A body of form fields, sent form-url-encoded in their order.
  OperationDescription& FormBody(std::string name = "form") {
    Parameters.push_back({std::move(name),
                          ParameterKind::Body,
                          typeid(FormFields),
                          {},
                          [](const std::any& value, const json::JsonSerializer&) {
                            return HttpContent::FormUrlEncoded(
                                std::any_cast<const FormFields&>(value));
                          }});
    return *this;
  }

  OperationDescription& Authorization(std::string scheme) {
    AuthorizationScheme = std::move(scheme);
    return *this;
  }

  template <class T>
  OperationDescription& Returns() {
    ReplyType = typeid(T);
    Reply = [](async::Task<HttpResponse> response, const ReplyReader& reader) {
      return std::any(reader.ReadWhenDone<T>(std::move(response)));
    };
    return *this;
  }

 private:
  template <class T>
  static std::function<std::optional<std::string>(const std::any&)> TextOf() {
    static_assert(
        std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, std::string>,
        "path and query values are 32- or 64-bit integers or texts");
    return [](const std::any& value) -> std::optional<std::string> {
      if (!value.has_value()) return std::nullopt;
      if constexpr (std::is_same_v<T, std::string>) {
        return std::any_cast<const std::string&>(value);
      } else {
        return std::to_string(std::any_cast<T>(value));
      }
    };
  }
};

}  // namespace platform::net
