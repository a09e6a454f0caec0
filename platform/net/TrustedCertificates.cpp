/*
 * Makes libcurl handles verify peers against one prepared OpenSSL store. The constructor passes
 * libcurl's built-in certificate locations and the extra bundle to trust_; ApplyTo then registers
 * a callback that puts the resulting store into the TLS context libcurl creates.
 */
#include "platform/net/TrustedCertificates.h"

#include <openssl/ssl.h>

#include <memory>

#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpErrors.h"

namespace platform::net {
namespace {

struct EasyDeleter {
  void operator()(CURL* easy) const { Curl().EasyCleanup(easy); }
};

// A null handle, a query libcurl does not support and a null path all give nullopt.
std::optional<std::string> BuiltIn(CURL* easy, CURLINFO info) {
  char* path = nullptr;
  if (easy != nullptr && Curl().EasyGetinfo(easy, info, &path) == CURLE_OK && path != nullptr) {
    return std::string(path);
  }
  return std::nullopt;
}

https::CertificateTrust::SystemLocations CurlLocations() {
  const std::unique_ptr<CURL, EasyDeleter> defaults(Curl().EasyInit());
  return {BuiltIn(defaults.get(), CURLINFO_CAINFO), BuiltIn(defaults.get(), CURLINFO_CAPATH)};
}

CURLcode UseStore(CURL*, void* sslContext, void* store) {
  // The set1 form takes its own reference, so freeing the context leaves the store in trust_
  // intact.
  SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslContext), static_cast<X509_STORE*>(store));
  return CURLE_OK;
}

}  // namespace

TrustedCertificates::TrustedCertificates(const std::optional<std::string>& extraBundlePath)
    : trust_(extraBundlePath, CurlLocations()) {}

void TrustedCertificates::ApplyTo(void* easy) const {
  if (trust_.Failure()) throw TransportSecurityError(*trust_.Failure());
  // Nothing of libcurl's own defaults: the store below is all that is trusted.
  Curl().EasySetopt(easy, CURLOPT_CAINFO, nullptr);
  Curl().EasySetopt(easy, CURLOPT_CAPATH, nullptr);
  // Zero turns off libcurl's caching of a certificate store between connections.
  Curl().EasySetopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
  // libcurl keeps this bare pointer, so this object must outlive the handle's transfers.
  Curl().EasySetopt(easy, CURLOPT_SSL_CTX_DATA, trust_.Store());
  if (Curl().EasySetopt(easy, CURLOPT_SSL_CTX_FUNCTION, &UseStore) != CURLE_OK) {
    throw TransportSecurityError(
        "libcurl's TLS library cannot be given the certificates to trust.");
  }
}

}  // namespace platform::net
