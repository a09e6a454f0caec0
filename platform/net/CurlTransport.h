#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/TransportOptions.h"
#include "platform/net/TrustedCertificates.h"

namespace platform::net {

// Runs HTTP exchanges on libcurl's multi interface on one I/O thread of its own; connections
// are kept alive and reused between requests to the same host. Redirects are not followed.
class CurlTransport {
 public:
  // Called once per started request, on the I/O thread: with an error (HttpRequestError,
  // HttpTimeoutError, ReplyTooLargeError, RequestCanceledError) or with the response, whatever
  // its status.
  // It must return quickly; it runs between the transfers of every other request. A completion
  // that throws is called once more, with what it threw and no response, so that it can fail its
  // request; what the second call throws is reported as unhandled.
  using Completion = std::function<void(std::exception_ptr error, HttpResponse response)>;

  explicit CurlTransport(TransportOptions options = {});
  // Requests still running complete with RequestCanceledError.
  ~CurlTransport();
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  // The request's URL must be absolute and secure (see RequireSecureUrl); it and the trusted
  // certificates are checked before anything is sent, failing with TransportSecurityError.
  // Returns an id for Cancel. Until its completion has run, the request counts as work of the
  // pools (ThreadPool::BeginOutsideJob). Once the process's end has begun (ProcessEnd), every
  // request fails with RequestCanceledError before anything is sent.
  uint64_t Start(const HttpRequest& request, Completion completion);
  // Ends a running request with RequestCanceledError; unknown or finished ids change nothing.
  void Cancel(uint64_t id);
  // Ends the requests still running with RequestCanceledError and joins the I/O thread; later
  // requests fail with RequestCanceledError. Not from a completion.
  void Stop();

  const TransportOptions& Options() const { return options_; }

  // The process-wide transport, made on first use from TransportOptions::FromEnvironment(); it
  // stops as the process's end begins (ProcessEnd), its requests in flight cancelled.
  static std::shared_ptr<CurlTransport> Default();
  // Replaces the process-wide transport; null makes a new one from the environment on next use.
  static void SetDefault(std::shared_ptr<CurlTransport> transport);

 private:
  struct Transfer;

  void Run();
  void AdmitPending();
  void Finish(Transfer* transfer, std::exception_ptr error);

  TransportOptions options_;
  TrustedCertificates trust_;
  void* multi_ = nullptr;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Transfer>> pending_;
  std::vector<uint64_t> cancels_;
  bool stopping_ = false;
  uint64_t nextId_ = 1;
  std::map<uint64_t, std::unique_ptr<Transfer>> active_;
  std::thread thread_;
};

}  // namespace platform::net
