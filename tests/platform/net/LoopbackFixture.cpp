#include "LoopbackFixture.h"

#include <stdlib.h>

namespace platform::net::tests {
namespace {

std::filesystem::path MakeTemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "net-tests-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  return pattern;
}

struct SharedAuthority {
  testing::TestCertificateAuthority Authority;
  testing::ServerCertificate Certificate = Authority.IssueServerCertificate();
  std::filesystem::path Folder = MakeTemporaryFolder();
  std::filesystem::path CaFile = Folder / "ca.pem";

  SharedAuthority() { Authority.WriteCertificate(CaFile); }
  ~SharedAuthority() {
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
  }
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
  transport.reset();
  server.reset();
}

HttpClient LoopbackFixture::MakeClient(const std::string& path) const {
  HttpClient client(std::make_shared<HttpClientHandler>(transport));
  client.SetBaseAddress(server->BaseUrl() + path);
  return client;
}

}  // namespace platform::net::tests
