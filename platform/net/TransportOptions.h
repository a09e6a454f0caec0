#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/core/TimeSpan.h"

namespace platform::net {

// Settings of the network transport. Certificate checks of peer and host are always on; there
// is deliberately no setting that turns them off.
struct TransportOptions {
  // A PEM file of further trusted certificates (a local server's test CA), trusted beside the
  // system's certificates (see TrustedCertificates). One that cannot be read fails every request.
  std::optional<std::string> CaBundlePath;
  core::TimeSpan ConnectTimeout = core::TimeSpan::FromSeconds(10);
  // The limit of a request that brings none of its own.
  core::TimeSpan DefaultTimeout = core::TimeSpan::FromSeconds(100);
  // The largest reply body taken, checked while it arrives: a larger one ends its transfer with
  // ReplyTooLargeError. Generous for the app's pages, and far below what would strain memory.
  std::size_t MaxReplyBytes = std::size_t{64} << 20;

  // Defaults, with CaBundlePath taken from VELKARO_CA_BUNDLE when that is set and not empty.
  static TransportOptions FromEnvironment();
};

}  // namespace platform::net
