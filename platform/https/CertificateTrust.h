#pragma once

#include <memory>
#include <optional>
#include <string>

struct x509_store_st;

namespace platform::https {

// The certificates a TLS client trusts, by one rule: the system's, and beside them, never in
// their place, those of an extra bundle (a local server's test CA).
//
// The system's certificates are looked up by subject hash when a chain needs them, in the
// certificate folder that SSL_CERT_DIR names, else the system's; nothing of that folder is read
// up front. The system's bundle file holds the same certificates and is read, whole, only where
// that folder is not a hashed one. A bundle or folder of another place that SSL_CERT_FILE or
// SSL_CERT_DIR names, as for OpenSSL's own tools, is used beside. Bundle files are read once per
// process. The extra bundle is read here; one that cannot be read or holds no certificate leaves
// no store and a failure that names the file.
class CertificateTrust {
 public:
  // Where the system keeps its certificates, unless SSL_CERT_FILE and SSL_CERT_DIR say otherwise.
  struct SystemLocations {
    std::optional<std::string> File;
    std::optional<std::string> Folder;

    // Those OpenSSL was built with.
    static SystemLocations OfOpenSsl();
  };

  explicit CertificateTrust(const std::optional<std::string>& extraBundlePath,
                            const SystemLocations& system = SystemLocations::OfOpenSsl());

  // The store to verify peers against; null when the extra bundle cannot be used.
  x509_store_st* Store() const { return store_.get(); }
  // Why the extra bundle cannot be used; none when it can.
  const std::optional<std::string>& Failure() const { return failure_; }

 private:
  struct StoreDeleter {
    void operator()(x509_store_st* store) const;
  };

  std::unique_ptr<x509_store_st, StoreDeleter> store_;
  std::optional<std::string> failure_;
};

}  // namespace platform::https
