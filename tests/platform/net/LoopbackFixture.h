#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/net/CurlTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpClientHandler.h"
#include "platform/net/testing/LoopbackServer.h"
#include "platform/net/testing/TestCertificateAuthority.h"

namespace platform::net::tests {

// A fresh HTTPS server per test, with a CA made once per test program that the fixture's
// transport trusts.
class LoopbackFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static const testing::TestCertificateAuthority& Authority();
  static const std::filesystem::path& CaFile();

  // A client over the default handler on this fixture's transport, below base + path.
  HttpClient MakeClient(const std::string& path = "") const;

  std::unique_ptr<testing::LoopbackServer> server;
  std::shared_ptr<CurlTransport> transport;
};

}  // namespace platform::net::tests
