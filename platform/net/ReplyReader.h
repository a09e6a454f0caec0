#pragma once

#include <memory>
#include <string>

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/json/JsonError.h"
#include "platform/json/JsonSerializer.h"
#include "platform/net/ApiError.h"
#include "platform/net/HttpErrors.h"
#include "platform/net/HttpMethod.h"
#include "platform/net/HttpResponse.h"

namespace platform::net {

// Turns a response into an operation's result: ApiError for a status outside 2xx, and for
// operations with a reply, UnreadableReplyError when the body is empty or is not the reply type.
class ReplyReader {
 public:
  ReplyReader(HttpMethod method, std::string url, std::shared_ptr<const json::JsonSerializer> json)
      : method_(method), url_(std::move(url)), json_(std::move(json)) {}

  void EnsureSuccess(const HttpResponse& response) const;

  template <class T>
  T Read(const HttpResponse& response) const {
    EnsureSuccess(response);
    if constexpr (!std::is_void_v<T>) {
      if (response.Body.empty()) throw UnreadableReplyError("The reply is empty.");
      try {
        return json_->Deserialize<T>(response.Text());
      } catch (const json::JsonError&) {
        throw UnreadableReplyError("The reply could not be read.", std::current_exception());
      }
    }
  }

  // The task of the operation's result, completed where the response completes. Made without
  // a coroutine frame so any result type, lists included, builds warning-free.
  template <class T>
  async::Task<T> ReadWhenDone(async::Task<HttpResponse> response) const {
    async::TaskCompletionSource<T> source;
    async::Task<T> result = source.GetTask();
    response.OnCompleted([reader = *this, response, source = std::move(source)]() mutable {
      auto read = [&]() -> T { return reader.Read<T>(response.Result()); };
      std::move(source).TrySetFromCall(read);
    });
    return result;
  }

 private:
  HttpMethod method_;
  std::string url_;
  std::shared_ptr<const json::JsonSerializer> json_;
};

}  // namespace platform::net
