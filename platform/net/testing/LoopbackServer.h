#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/net/testing/TestCertificateAuthority.h"

namespace platform::net::testing {

// A request as the server received it.
struct ReceivedRequest {
  std::string Method;
  // Decoded path and the raw request target (path and query as sent).
  std::string Path;
  std::string Target;
  // Decoded query parameters in the order sent.
  std::vector<std::pair<std::string, std::string>> Query;
  // Header fields; repeated fields keep their order.
  std::vector<std::pair<std::string, std::string>> Headers;
  std::string Body;
  // The client's port: requests over one kept-alive connection share it.
  int RemotePort = 0;
  // Values of the {name} segments of the matched route, decoded.
  std::map<std::string, std::string> PathValues;

  // The first field of that name, or the empty text.
  std::string Header(std::string_view name) const;
  // The body read as application/x-www-form-urlencoded fields, in order.
  std::vector<std::pair<std::string, std::string>> FormFields() const;
};

// How the server answers one request.
struct Reply {
  int Status = 200;
  std::string Body;
  std::string ContentType = "application/json";
  std::vector<std::pair<std::string, std::string>> Headers;
  // Real time to wait before answering; a stopping server stops waiting.
  std::chrono::milliseconds Delay{0};
  // Closes the connection without any reply.
  bool DropConnection = false;

  static Reply Json(std::string body, int status = 200);
  static Reply Plain(int status, std::string body = {});
  static Reply Dropped();
};

// What a server keeps of its requests and what it accepts.
struct LoopbackOptions {
  // Every request, body included, is kept for Requests(); a long-running server turns this off
  // so its memory does not grow with each request.
  bool KeepRequests = true;
  // A larger body is answered 413 before any route sees it; 0 accepts any size.
  std::size_t MaxBodyBytes = 0;
  // Each open connection holds a worker until it is answered or goes quiet for the read time-out
  // (the TLS handshake, a request's head or body): connections beyond the workers wait.
  std::size_t Workers = 32;
  std::chrono::seconds ReadTimeout{5};
  // The reply to the server's own refusals (no route 404, too large 413, a failing route 500),
  // whose status it keeps; plain texts when not set.
  std::function<Reply(int status)> RefusalReply;
  // Told of every answered request: method, decoded path without query, status, and the time
  // from the request's head to its answer.
  std::function<void(const std::string& method, const std::string& path, int status,
                     std::chrono::microseconds elapsed)>
      Answered;
};

// An HTTPS server on 127.0.0.1, running on threads of its own from
// construction to destruction. Requests are answered from the queue of scripted replies of
// their method and path first, then by the matching route, else with 404. A route handler that
// throws is answered 500 with a plain body that says nothing of the failure.
class LoopbackServer {
 public:
  using Handler = std::function<Reply(const ReceivedRequest&)>;

  // port 0 takes an ephemeral port; a fixed one suits a server that clients find by address.
  // A fixed port that cannot be bound is a PortTakenError.
  explicit LoopbackServer(const ServerCertificate& certificate, int port = 0,
                          LoopbackOptions options = {});
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int Port() const { return port_; }
  // "https://127.0.0.1:<port>"
  std::string BaseUrl() const;

  // pathTemplate: "/items/{id}"; a {name} matches one segment.
  void Route(std::string method, std::string pathTemplate, Handler handler);
  // Answers the next request of exactly this method and decoded path with reply.
  void Enqueue(std::string method, std::string path, Reply reply);

  // Empty unless the options keep requests.
  std::vector<ReceivedRequest> Requests() const;
  // Every request answered so far, kept or not.
  size_t RequestCount() const;

  void Stop();

 private:
  struct Impl;
  struct RouteEntry {
    std::string Method;
    std::vector<std::string> Segments;
    Handler Handle;
  };

  Reply Answer(ReceivedRequest& request);
  // Counts the request and keeps it when the options say so; the lock is held.
  void Record(const ReceivedRequest& request);
  bool WaitUnlessStopping(std::chrono::milliseconds delay);
  Reply Refusal(int status, std::string text) const;

  std::unique_ptr<Impl> impl_;
  LoopbackOptions options_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable stopping_;
  bool stopped_ = false;
  std::vector<RouteEntry> routes_;
  std::map<std::pair<std::string, std::string>, std::deque<Reply>> scripted_;
  std::vector<ReceivedRequest> received_;
  size_t requestCount_ = 0;
  std::thread thread_;
};

}  // namespace platform::net::testing
