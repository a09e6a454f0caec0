/*
 * Sends HTTP requests in the background and reports each outcome to a completion. DataTask binds a
 * request to the session, and the task's first Resume passes it to Send, which counts it as
 * outstanding and starts a detached thread that calls the transport. Replies, failures and refused
 * requests alike end in Complete, which runs the completion and then lowers the count that
 * WaitForOutstandingTasks watches. The session's mutex guards that count.
 */
#include "platform/ios/common/UrlSession.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string_view>
#include <thread>

#include "platform/core/Error.h"
#include "platform/core/Text.h"
#include "platform/https/ExchangeError.h"
#include "platform/https/Transport.h"

namespace platform::ios {

namespace {

// Compared exactly, so "get" in lower case is refused.
constexpr std::array<std::string_view, 6> Methods = {"GET",    "POST",  "PUT",
                                                     "DELETE", "PATCH", "HEAD"};

// Rethrows the exception to learn its type. Only a timeout of the exchange gets a code of its own;
// everything else stays Unknown and is told apart by its message.
UrlError ErrorOf(const std::exception_ptr& error, const std::string& url) {
  UrlError described{UrlError::Unknown, core::MessageOf(error), url};
  try {
    std::rethrow_exception(error);
  } catch (const https::ExchangeError& failure) {
    if (failure.Failure() == https::ExchangeFailure::TimedOut) described.Code = UrlError::TimedOut;
  } catch (...) {
  }
  return described;
}

bool HasField(const MutableUrlRequest& request, std::string_view name) {
  for (const auto& [field, value] : request.HeaderFields()) {
    if (core::EqualsAsciiIgnoreCase(field, name)) return true;
  }
  return false;
}

// Guards the shared pointer below, so that threads asking at the same moment get one session.
std::mutex sharedMutex;
std::shared_ptr<UrlSession> shared;

}  // namespace

void UrlSessionDataTask::Resume() {
  // Send receives copies of the request and the completion, so the task itself may be released
  // once Resume has returned.
  std::call_once(resumed_, [this] { session_->Send(request_, completion_); });
}

std::shared_ptr<UrlSession> UrlSession::Create(std::shared_ptr<https::Transport> transport,
                                               core::TimeSpan taskTimeLimit) {
  if (!transport) throw core::ArgumentMissingError("transport");
  // The constructor is private, which rules out make_shared. The session must be owned by a
  // shared_ptr, because DataTask and Send call shared_from_this.
  return std::shared_ptr<UrlSession>(new UrlSession(std::move(transport), taskTimeLimit));
}

std::shared_ptr<UrlSession> UrlSession::Shared() {
  std::lock_guard lock(sharedMutex);
  if (!shared) shared = Create(https::Transport::Default());
  return shared;
}

std::shared_ptr<UrlSession> UrlSession::SharedIfMade() {
  std::lock_guard lock(sharedMutex);
  return shared;
}

std::shared_ptr<UrlSessionDataTask> UrlSession::DataTask(MutableUrlRequest request,
                                                         DataTaskCompletion completion) {
  return std::shared_ptr<UrlSessionDataTask>(
      new UrlSessionDataTask(shared_from_this(), std::move(request), std::move(completion)));
}

std::size_t UrlSession::OutstandingTasks() const {
  std::lock_guard lock(mutex_);
  return outstanding_;
}

bool UrlSession::WaitForOutstandingTasks(core::TimeSpan limit) const {
  std::unique_lock lock(mutex_);
  // Ten ticks make a microsecond: one second is 10,000,000 ticks and becomes 1,000,000
  // microseconds.
  return idle_.wait_for(lock, std::chrono::microseconds(limit.Ticks() / 10),
                        [this] { return outstanding_ == 0; });
}

void UrlSession::Send(MutableUrlRequest request, DataTaskCompletion completion) {
  {
    // Counted before anything can finish, since each way out of Send leads to one Complete that
    // takes the task off again.
    std::lock_guard lock(mutex_);
    ++outstanding_;
  }
  const std::string url = request.GetUrl().AbsoluteString();
  if (std::find(Methods.begin(), Methods.end(), request.HttpMethod()) == Methods.end()) {
    // No thread is started for this: the completion runs on the caller's thread, before Resume
    // returns.
    Complete(
        completion, std::nullopt, std::nullopt,
        UrlError{UrlError::UnsupportedMethod, "Unsupported method " + request.HttpMethod(), url});
    return;
  }
  https::ExchangeRequest exchange{request.HttpMethod(), url, request.HeaderFields(),
                                  request.HttpBody()};
  if (!exchange.Body.empty() && !HasField(request, "Content-Type")) {
    // A body sent without a content type of its own goes as form data, as on the device.
    exchange.Headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
  }
  // The limit counts from here, not from when the task's thread starts, so that one who waits
  // for the task from now on knows when its limit has ended.
  const auto startedAt = std::chrono::steady_clock::now();
  // Starting a thread can fail, and the task must still complete. By then the exchange may have
  // been moved into the lambda, so the handler uses the separate copy of the address.
  try {
    // The thread holds the session, so the session outlives every task it runs.
    std::thread([session = shared_from_this(), exchange = std::move(exchange), completion,
                 startedAt] {
      // An exception that left the thread's function would end the process, so it becomes the
      // task's error instead.
      try {
        // The time lost before the thread ran comes off the limit: 3 ms are 3,000 microseconds or
        // 30,000 ticks, which leaves 19.997 s of 20 s.
        const core::TimeSpan late =
            core::TimeSpan::FromTicks(std::chrono::duration_cast<std::chrono::microseconds>(
                                          std::chrono::steady_clock::now() - startedAt)
                                          .count() *
                                      10);
        https::ExchangeReply reply =
            session->transport_->Send(exchange, session->taskTimeLimit_ - late);
        HttpUrlResponse described{exchange.Url, reply.StatusCode, std::move(reply.Headers)};
        session->Complete(completion, ResponseData{std::move(reply.Body)}, std::move(described),
                          std::nullopt);
      } catch (...) {
        session->Complete(completion, std::nullopt, std::nullopt,
                          ErrorOf(std::current_exception(), exchange.Url));
      }
    }).detach();
  } catch (...) {
    Complete(completion, std::nullopt, std::nullopt, ErrorOf(std::current_exception(), url));
  }
}

// The count falls only after the completion has returned, so a count of zero means that no
// completion is still running. A completion that waits for outstanding tasks therefore waits for
// itself until the limit passes.
void UrlSession::Complete(const DataTaskCompletion& completion, std::optional<ResponseData> data,
                          std::optional<HttpUrlResponse> response, std::optional<UrlError> error) {
  try {
    if (completion) completion(std::move(data), std::move(response), std::move(error));
  } catch (...) {
    // A failing completion must not keep the session waiting for it.
  }
  {
    std::lock_guard lock(mutex_);
    --outstanding_;
  }
  idle_.notify_all();
}

}  // namespace platform::ios
