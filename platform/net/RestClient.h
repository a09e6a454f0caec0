#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Error.h"
#include "platform/net/HttpClient.h"
#include "platform/net/RequestBuilder.h"

namespace platform::net {

// The base of an interface's client: each operation packs its arguments, asks the request
// builder for the operation's function by name and parameter types, runs it on Client() and
// hands back the task, checked against the operation's declared task type.
class RestClient {
 public:
  RestClient(std::shared_ptr<HttpClient> client, std::shared_ptr<const RequestBuilder> builder);

  // Replaceable at any time; calls already started keep the client they were given.
  std::shared_ptr<HttpClient> Client() const;
  void SetClient(std::shared_ptr<HttpClient> client);

 protected:
  // One call of an operation. R is the reply type (void for none); a missing text is passed
  // as std::optional<std::string>() and keeps its place and its text type. A function whose
  // task is not Task<R> is an InvalidCastError, raised here.
  template <class R, class... P>
  async::Task<R> Invoke(std::string_view operation, const P&... arguments) const {
    std::vector<std::any> boxed;
    boxed.reserve(sizeof...(P));
    (boxed.push_back(Box(arguments)), ...);
    const std::vector<std::type_index> types{DeclaredType<P>()...};
    // Checked before anything is sent, so a mistyped call leaves no request behind.
    if (builder_->Describe(operation, types).ReplyType != typeid(R)) {
      throw core::InvalidCastError("The request function of " + std::string(operation) +
                                   " does not give the operation's task type.");
    }
    const auto function = builder_->GetRequestFunction(operation, types);
    const std::shared_ptr<HttpClient> client = Client();
    if (!client) throw core::InvalidOperationError("The REST client has no HTTP client.");
    return std::any_cast<async::Task<R>>(function(*client, boxed));
  }

 private:
  template <class P>
  static std::any Box(const P& value) {
    if constexpr (std::is_same_v<P, std::optional<std::string>>) {
      return value ? std::any(*value) : std::any();
    } else {
      return std::any(value);
    }
  }

  template <class P>
  static std::type_index DeclaredType() {
    if constexpr (std::is_same_v<P, std::optional<std::string>>) {
      return typeid(std::string);
    } else {
      return typeid(P);
    }
  }

  mutable std::mutex mutex_;
  std::shared_ptr<HttpClient> client_;
  std::shared_ptr<const RequestBuilder> builder_;
};

}  // namespace platform::net
