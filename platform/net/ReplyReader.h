#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/json/JsonError.h"
#include "platform/json/JsonSerializer.h"
#include "platform/json/ReadBounds.h"
#include "platform/net/ApiError.h"
#include "platform/net/HttpErrors.h"
#include "platform/net/HttpMethod.h"
#include "platform/net/HttpResponse.h"

namespace platform::net {

// Turns a response into an operation's result: ApiError for a status outside 2xx, and for
// operations with a reply, UnreadableReplyError when the body is empty or is not the reply type.
// A reply whose lists would outgrow what was asked is ReplyTooLargeError, as a body beyond the
// transport's limit is: a list of more items than the page size asked for, or lists whose rows
// would take more room than the reply's size can account for.
class ReplyReader {
 public:
  // The room a reply's rows may take: so many bytes for each byte of the reply, beyond the
  // allowance. A row as the server writes it, every member named, takes about the room of its
  // text, a row with members left out a few times it; a text of empty rows ("{},") takes tens
  // to hundreds of times its size. The allowance holds a full page of the largest rows the app
  // downloads with all but one member left out.
  static constexpr std::size_t RowBytesPerReplyByte = 8;
  static constexpr std::size_t RowBytesAllowance = std::size_t{8} << 20;

  ReplyReader(HttpMethod method, std::string url, std::shared_ptr<const json::JsonSerializer> json,
              std::optional<std::size_t> itemsAskedFor = std::nullopt);

  void EnsureSuccess(const HttpResponse& response) const;

  template <class T>
  T Read(const HttpResponse& response) const {
    EnsureSuccess(response);
    if constexpr (!std::is_void_v<T>) {
      if (response.Body.empty()) throw UnreadableReplyError("The reply is empty.");
      try {
        return json_->Deserialize<T>(response.Text(), bounds_);
      } catch (const json::JsonBoundError& error) {
        throw ReplyTooLargeError("The reply to " + std::string(MethodName(method_)) + " " + url_ +
                                     " is refused: " + error.Message(),
                                 std::current_exception());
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
  json::ReadBounds bounds_;
};

}  // namespace platform::net
