/*
 * Writes the trusted certificates to a bundle file and installs a default transport that uses it.
 * Each change goes through WriteBundle, which replaces both the file and the transport.
 */
#include "tests/support/TrustedServers.h"

#include <fstream>

#include "platform/net/CurlTransport.h"

namespace velkaro::testing {

// The bundle starts with this object's own authority, so the servers from Loopback are trusted
// from the beginning.
TrustedServers::TrustedServers()
    : trusted_(authority_.CertificatePem()), bundle_(folder_.Path() / "trusted.pem") {
  WriteBundle();
}

TrustedServers::~TrustedServers() { platform::net::CurlTransport::SetDefault(nullptr); }

std::unique_ptr<platform::net::testing::LoopbackServer> TrustedServers::Loopback(
    platform::net::testing::LoopbackOptions options) const {
  return std::make_unique<platform::net::testing::LoopbackServer>(
      authority_.IssueServerCertificate(), 0, std::move(options));
}

void TrustedServers::Trust(const std::string& certificatePem) {
  trusted_ += certificatePem;
  WriteBundle();
}

void TrustedServers::DropConnections() { WriteBundle(); }

void TrustedServers::WriteBundle() {
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // transport is made.
  std::ofstream(bundle_, std::ios::trunc) << trusted_;
  platform::net::TransportOptions options;
  options.CaBundlePath = bundle_.string();
  platform::net::CurlTransport::SetDefault(
      std::make_shared<platform::net::CurlTransport>(std::move(options)));
}

}  // namespace velkaro::testing
