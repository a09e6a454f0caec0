#pragma once

#include <filesystem>
#include <string>

namespace platform::net::testing {

// A server's certificate chain and private key, as PEM texts.
struct ServerCertificate {
  std::string CertificatePem;
  std::string PrivateKeyPem;
};

// A certificate authority made in memory for one test run, so no key material is ever kept in
// the repository. It signs server certificates for the loopback addresses.
class TestCertificateAuthority {
 public:
  // A new CA key and self-signed CA certificate, valid for a day.
  TestCertificateAuthority();

  const std::string& CertificatePem() const { return certificatePem_; }
  // A new key and a certificate for the given subject alternative names (OpenSSL's form),
  // signed by this CA.
  ServerCertificate IssueServerCertificate(
      const std::string& subjectAltNames = "IP:127.0.0.1,DNS:localhost") const;
  // Writes the CA certificate as a PEM file for clients to trust.
  void WriteCertificate(const std::filesystem::path& file) const;

 private:
  std::string certificatePem_;
  std::string privateKeyPem_;
};

}  // namespace platform::net::testing
