#include "platform/ios/common/UrlSession.h"

#include <chrono>

#include "platform/async/ThreadPool.h"
#include "platform/core/Error.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/HttpErrors.h"
#include "platform/net/HttpRequest.h"

namespace platform::ios {

namespace {

std::optional<net::HttpMethod> MethodOf(const std::string& name) {
  for (const net::HttpMethod method :
       {net::HttpMethod::Get, net::HttpMethod::Post, net::HttpMethod::Put, net::HttpMethod::Delete,
        net::HttpMethod::Patch, net::HttpMethod::Head}) {
    if (net::MethodName(method) == name) return method;
  }
  return std::nullopt;
}

UrlError ErrorOf(const std::exception_ptr& error, const std::string& url) {
  UrlError described{UrlError::Unknown, core::MessageOf(error), url};
  try {
    std::rethrow_exception(error);
  } catch (const net::HttpTimeoutError&) {
    described.Code = UrlError::TimedOut;
  } catch (const net::RequestCanceledError&) {
    described.Code = UrlError::Cancelled;
  } catch (...) {
  }
  return described;
}

}  // namespace

void UrlSessionDataTask::Resume() {
  std::call_once(resumed_, [this] { session_->Send(request_, completion_); });
}

std::shared_ptr<UrlSession> UrlSession::Create(std::shared_ptr<net::CurlTransport> transport,
                                               core::TimeSpan taskTimeLimit) {
  if (!transport) throw core::ArgumentMissingError("transport");
  return std::shared_ptr<UrlSession>(new UrlSession(std::move(transport), taskTimeLimit));
}

std::shared_ptr<UrlSession> UrlSession::Shared() {
  static const std::shared_ptr<UrlSession> shared = Create(net::CurlTransport::Default());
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
  return idle_.wait_for(lock, std::chrono::microseconds(limit.Ticks() / 10),
                        [this] { return outstanding_ == 0; });
}

void UrlSession::Send(const MutableUrlRequest& request, DataTaskCompletion completion) {
  {
    std::lock_guard lock(mutex_);
    ++outstanding_;
  }
  const std::string url = request.GetUrl().AbsoluteString();
  const std::optional<net::HttpMethod> method = MethodOf(request.HttpMethod());
  if (!method) {
    Complete(
        completion, std::nullopt, std::nullopt,
        UrlError{UrlError::UnsupportedMethod, "Unsupported method " + request.HttpMethod(), url});
    return;
  }
  net::HttpRequest http(*method, url);
  for (const auto& [field, value] : request.HeaderFields()) http.Headers().Add(field, value);
  if (!request.HttpBody().empty()) {
    // A body sent without a content type of its own goes as form data, as on the device.
    http.SetContent(net::HttpContent{request.HttpBody(), "application/x-www-form-urlencoded"});
  }
  http.SetTimeout(taskTimeLimit_);
  std::weak_ptr<UrlSession> weak = weak_from_this();
  try {
    transport_->Start(
        http, [weak, completion, url](std::exception_ptr error, net::HttpResponse response) {
          // The transport's thread must stay free for other transfers: complete on the pool.
          async::ThreadPool::Shared().Post(
              [weak, completion, url, error, response = std::move(response)] {
                const std::shared_ptr<UrlSession> session = weak.lock();
                if (!session) return;
                if (error) {
                  session->Complete(completion, std::nullopt, std::nullopt, ErrorOf(error, url));
                  return;
                }
                HttpUrlResponse described{url, response.StatusCode, response.Headers.Fields()};
                session->Complete(completion, ResponseData{response.Body}, std::move(described),
                                  std::nullopt);
              });
        });
  } catch (...) {
    Complete(completion, std::nullopt, std::nullopt, ErrorOf(std::current_exception(), url));
  }
}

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
