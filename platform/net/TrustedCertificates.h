#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

struct x509_store_st;

namespace platform::net {

// The certificates a transport trusts, by one rule: the system's, and beside them, never in
// their place, those of the extra bundle in the transport's options (a local server's test CA).
//
// The system's certificates are those of the bundle file and the certificate folder that
// SSL_CERT_FILE and SSL_CERT_DIR name, as for OpenSSL's own tools, else those libcurl was built
// to use. They are read once per process and bundle file; the extra bundle is read here, and one
// that cannot be read or holds no certificate fails every request of the transport.
class TrustedCertificates {
 public:
  explicit TrustedCertificates(const std::optional<std::string>& extraBundlePath);

  // Makes the connections of a libcurl easy handle verify peers against them alone; throws
  // TransportSecurityError when the extra bundle cannot be used.
  void ApplyTo(void* easy) const;

 private:
  struct StoreDeleter {
    void operator()(x509_store_st* store) const;
  };

  std::unique_ptr<x509_store_st, StoreDeleter> store_;
  std::exception_ptr failure_;
};

}  // namespace platform::net
