#pragma once

#include <optional>
#include <string>

#include "platform/https/CertificateTrust.h"

namespace platform::net {

// The certificates a transport trusts, by the rule of https::CertificateTrust: the system's, and
// beside them, never in their place, those of the extra bundle in the transport's options (a
// local server's test CA). Where libcurl was built to look for the system's certificates counts
// as the system's place unless SSL_CERT_FILE or SSL_CERT_DIR say otherwise. An extra bundle that
// cannot be read or holds no certificate fails every request of the transport.
class TrustedCertificates {
 public:
  explicit TrustedCertificates(const std::optional<std::string>& extraBundlePath);

  // Makes the connections of a libcurl easy handle verify peers against them alone; throws
  // TransportSecurityError when the extra bundle cannot be used.
  void ApplyTo(void* easy) const;

 private:
  https::CertificateTrust trust_;
};

}  // namespace platform::net
