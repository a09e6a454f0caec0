/*
 * Builds the certificate authority and server certificate on first use and shares them among
 * tests, while SetUp gives each test its own server and transport.
 */
#include "LoopbackFixture.h"

#include "tests/platform/ios/support/TempFolder.h"

namespace platform::net::tests {
namespace {

struct SharedAuthority {
  testing::TestCertificateAuthority Authority;
  // Members initialize in declaration order, so Authority must precede Certificate and Folder must
  // precede CaFile; the constructor body then writes the CA file.
  testing::ServerCertificate Certificate = Authority.IssueServerCertificate();
  ios::tests::TempFolder Folder;
  std::filesystem::path CaFile = Folder.Path() / "ca.pem";

  SharedAuthority() { Authority.WriteCertificate(CaFile); }
};

SharedAuthority& Shared() {
  static SharedAuthority shared;
  return shared;
}

}  // namespace

const testing::TestCertificateAuthority& LoopbackFixture::Authority() { return Shared().Authority; }

const std::filesystem::path& LoopbackFixture::CaFile() { return Shared().CaFile; }

void LoopbackFixture::SetUp() {
  server = std::make_unique<testing::LoopbackServer>(Shared().Certificate);
  TransportOptions options;
  options.CaBundlePath = CaFile().string();
  transport = std::make_shared<CurlTransport>(options);
}

void LoopbackFixture::TearDown() {
  // The transport goes first, while the server it talks to still exists.
  transport.reset();
  server.reset();
}

HttpClient LoopbackFixture::MakeClient(const std::string& path) const {
  HttpClient client(std::make_shared<HttpClientHandler>(transport));
  client.SetBaseAddress(server->BaseUrl() + path);
  return client;
}

}  // namespace platform::net::tests
