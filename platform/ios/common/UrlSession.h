#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/core/TimeSpan.h"
#include "platform/ios/common/UrlRequest.h"
#include "platform/ios/common/UrlResponse.h"

namespace platform::https {
class Transport;
}

namespace platform::ios {

class UrlSession;

// Data, response and error; each may be absent. A reply of any status has data and a response; a
// task without reply has only the error.
using DataTaskCompletion = std::function<void(
    std::optional<ResponseData>, std::optional<HttpUrlResponse>, std::optional<UrlError>)>;

// One request of a session, sent when resumed; its completion runs once, on a thread the session
// starts for the task.
class UrlSessionDataTask {
 public:
  // Starts the request; later calls do nothing.
  void Resume();

 private:
  friend class UrlSession;
  UrlSessionDataTask(std::shared_ptr<UrlSession> session, MutableUrlRequest request,
                     DataTaskCompletion completion)
      : session_(std::move(session)),
        request_(std::move(request)),
        completion_(std::move(completion)) {}

  std::shared_ptr<UrlSession> session_;
  MutableUrlRequest request_;
  DataTaskCompletion completion_;
  std::once_flag resumed_;
};

// Sends data tasks over the transport, which verifies certificates against the system's store and
// the CA bundle the environment names (VELKARO_CA_BUNDLE); nothing turns that off. Every task has
// a time limit (20 s unless the session is made with another), counted from Resume, and each runs
// on a thread of its own: a session sends a request now and then, never many at once.
class UrlSession : public std::enable_shared_from_this<UrlSession> {
 public:
  static constexpr core::TimeSpan DefaultTaskTimeLimit =
      core::TimeSpan::FromTicks(20 * core::TimeSpan::TicksPerSecond);

  static std::shared_ptr<UrlSession> Create(std::shared_ptr<https::Transport> transport,
                                            core::TimeSpan taskTimeLimit = DefaultTaskTimeLimit);
  // The process's session, on the process's default transport, made on first use.
  static std::shared_ptr<UrlSession> Shared();
  // The process's session if it has been made; null otherwise, so nothing is made to wait on.
  static std::shared_ptr<UrlSession> SharedIfMade();

  std::shared_ptr<UrlSessionDataTask> DataTask(MutableUrlRequest request,
                                               DataTaskCompletion completion);

  // Tasks resumed whose completion has not yet returned.
  std::size_t OutstandingTasks() const;
  // Waits until no task is outstanding or the limit has passed; true when none is.
  bool WaitForOutstandingTasks(core::TimeSpan limit) const;

  core::TimeSpan TaskTimeLimit() const { return taskTimeLimit_; }

 private:
  friend class UrlSessionDataTask;
  UrlSession(std::shared_ptr<https::Transport> transport, core::TimeSpan taskTimeLimit)
      : transport_(std::move(transport)), taskTimeLimit_(taskTimeLimit) {}

  void Send(MutableUrlRequest request, DataTaskCompletion completion);
  void Complete(const DataTaskCompletion& completion, std::optional<ResponseData> data,
                std::optional<HttpUrlResponse> response, std::optional<UrlError> error);

  std::shared_ptr<https::Transport> transport_;
  core::TimeSpan taskTimeLimit_;
  mutable std::mutex mutex_;
  mutable std::condition_variable idle_;
  std::size_t outstanding_ = 0;
};

}  // namespace platform::ios
