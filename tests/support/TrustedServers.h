#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/net/testing/LoopbackServer.h"
#include "platform/net/testing/TestCertificateAuthority.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace velkaro::testing {

// Makes the process-wide transport trust a test's servers for as long as it lives: scripted
// loopback servers it issues itself, and servers of other authorities it is told of.
class TrustedServers {
 public:
  TrustedServers();
  // Puts back a transport made from the environment.
  ~TrustedServers();
  TrustedServers(const TrustedServers&) = delete;
  TrustedServers& operator=(const TrustedServers&) = delete;

  // A scripted server on an ephemeral port, with a certificate of this object's authority.
  std::unique_ptr<platform::net::testing::LoopbackServer> Loopback(
      platform::net::testing::LoopbackOptions options = {}) const;
  // Trusts the authority with this certificate too; the transport is made anew.
  void Trust(const std::string& certificatePem);
  const std::filesystem::path& BundleFile() const { return bundle_; }
  // Closes the kept-alive connections of clients that are gone, by a new transport, so a server
  // stopped afterwards does not wait for them to go idle.
  void DropConnections();

 private:
  void WriteBundle();

  platform::net::testing::TestCertificateAuthority authority_;
  std::string trusted_;
  platform::ios::tests::TempFolder folder_;
  std::filesystem::path bundle_;
};

}  // namespace velkaro::testing
