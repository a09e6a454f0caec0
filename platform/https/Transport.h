#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/TimeSpan.h"
#include "platform/https/CertificateTrust.h"
#include "platform/https/Exchange.h"

struct ssl_ctx_st;

namespace platform::https {

// Settings of the transport. Certificate checks of peer and host are always on; there is
// deliberately no setting that turns them off.
struct TransportOptions {
  // A PEM file of further trusted certificates (a local server's test CA), trusted beside the
  // system's (see CertificateTrust). One that cannot be read fails every request.
  std::optional<std::string> CaBundlePath;
  // Connecting and the TLS handshake.
  core::TimeSpan ConnectTimeout = core::TimeSpan::FromSeconds(10);

  // Defaults, with CaBundlePath taken from VELKARO_CA_BUNDLE when that is set and not empty.
  static TransportOptions FromEnvironment();
};

// HTTP/1.1 over OpenSSL for a program that sends a request now and then: one request per
// connection, on the calling thread, the whole reply read before it returns. URLs must be secure
// (see InsecureUrlReason). No proxy is used, whatever the environment names: a request goes
// straight to its host. Redirects are not followed. Safe to use from several threads at once.
class Transport {
 public:
  // Larger replies fail; the one request the transport is made for is answered with a few bytes.
  static constexpr std::size_t MaxReplyBytes = 64 * 1024;

  explicit Transport(TransportOptions options = {});
  ~Transport();
  Transport(const Transport&) = delete;
  Transport& operator=(const Transport&) = delete;

  // Sends the request and reads its reply, whatever its status, all within the time limit.
  // Throws ExchangeError: Refused before anything is sent, Failed, or TimedOut.
  ExchangeReply Send(const ExchangeRequest& request, core::TimeSpan timeLimit) const;

  const TransportOptions& Options() const { return options_; }

  // The process-wide transport, made on first use from TransportOptions::FromEnvironment().
  static std::shared_ptr<Transport> Default();
  // Replaces the process-wide transport; null makes a new one from the environment on next use.
  static void SetDefault(std::shared_ptr<Transport> transport);

 private:
  TransportOptions options_;
  CertificateTrust trust_;
  ssl_ctx_st* context_ = nullptr;
};

}  // namespace platform::https
