#include "platform/https/CertificateTrust.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/net/testing/TestCertificateAuthority.h"
#include "tests/platform/ios/support/ScopedEnvironment.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace platform::https {
namespace {

using net::testing::TestCertificateAuthority;

struct X509Deleter {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
using Certificate = std::unique_ptr<X509, X509Deleter>;

Certificate ReadCertificate(const std::string& pem) {
  const std::unique_ptr<BIO, decltype(&BIO_free)> input(
      BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
  return Certificate(PEM_read_bio_X509(input.get(), nullptr, nullptr, nullptr));
}

// Whether the store verifies a server certificate that the authority signed.
bool Verifies(const CertificateTrust& trust, const TestCertificateAuthority& authority) {
  const Certificate leaf = ReadCertificate(authority.IssueServerCertificate().CertificatePem);
  const std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> context(
      X509_STORE_CTX_new(), &X509_STORE_CTX_free);
  X509_STORE_CTX_init(context.get(), trust.Store(), leaf.get(), nullptr);
  return X509_verify_cert(context.get()) == 1;
}

// Where each of three authorities is kept: a folder named by subject hash, as the system's
// folder is, a bundle file, and a folder of plain names, which is no lookup folder.
class CertificateTrustTest : public ::testing::Test {
 protected:
  CertificateTrustTest() {
    std::filesystem::create_directories(hashed());
    std::filesystem::create_directories(plain());
    const Certificate certificate = ReadCertificate(inHashedFolder.CertificatePem());
    char name[16];
    std::snprintf(name, sizeof name, "%08lx.0", X509_subject_name_hash(certificate.get()));
    inHashedFolder.WriteCertificate(hashed() / name);
    inBundle.WriteCertificate(bundle());
    inPlainFolder.WriteCertificate(plain() / "authority.pem");
    extra.WriteCertificate(folder.Path() / "extra.pem");
  }

  std::filesystem::path hashed() const { return folder.Path() / "hashed"; }
  std::filesystem::path plain() const { return folder.Path() / "plain"; }
  std::filesystem::path bundle() const { return folder.Path() / "bundle.pem"; }

  ios::tests::TempFolder folder;
  const TestCertificateAuthority inHashedFolder;
  const TestCertificateAuthority inBundle;
  const TestCertificateAuthority inPlainFolder;
  const TestCertificateAuthority extra;
};

TEST_F(CertificateTrustTest, LooksUpTheHashedFolderAndReadsTheBundleOnlyWithoutOne) {
  struct Case {
    const char* name;
    std::optional<std::string> dirVariable;
    std::optional<std::string> fileVariable;
    CertificateTrust::SystemLocations system;
    bool hashedTrusted;
    bool bundleTrusted;
  };
  const std::string bundleFile = bundle().string();
  const std::string hashedFolder = hashed().string();
  const std::optional<std::string> none;
  const Case cases[] = {
      {"a hashed folder: the bundle is not read",
       none,
       none,
       {bundleFile, hashedFolder},
       true,
       false},
      {"a folder of plain names", none, none, {bundleFile, plain().string()}, false, true},
      {"no folder", none, none, {bundleFile, (folder.Path() / "none").string()}, false, true},
      {"the variables name the system's own places",
       hashedFolder,
       bundleFile,
       {bundleFile, hashedFolder},
       true,
       false},
      {"the variables name places of their own",
       hashedFolder,
       bundleFile,
       {none, none},
       true,
       true},
  };
  for (const Case& c : cases) {
    const ios::tests::ScopedEnvironment variables(
        {{"SSL_CERT_DIR", c.dirVariable}, {"SSL_CERT_FILE", c.fileVariable}});
    const CertificateTrust trust((folder.Path() / "extra.pem").string(), c.system);
    ASSERT_NE(trust.Store(), nullptr) << c.name;
    EXPECT_EQ(Verifies(trust, inHashedFolder), c.hashedTrusted) << c.name;
    EXPECT_EQ(Verifies(trust, inBundle), c.bundleTrusted) << c.name;
    EXPECT_FALSE(Verifies(trust, inPlainFolder)) << c.name;
    EXPECT_TRUE(Verifies(trust, extra)) << c.name << ": the extra bundle is trusted beside them";
  }
}

}  // namespace
}  // namespace platform::https
