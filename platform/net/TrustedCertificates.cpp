#include "platform/net/TrustedCertificates.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <memory>

#include "platform/net/HttpErrors.h"

namespace platform::net {
namespace {

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

std::optional<std::string> BuiltIn(CURL* easy, CURLINFO info) {
  char* path = nullptr;
  if (easy != nullptr && curl_easy_getinfo(easy, info, &path) == CURLE_OK && path != nullptr) {
    return std::string(path);
  }
  return std::nullopt;
}

https::CertificateTrust::SystemLocations CurlLocations() {
  const std::unique_ptr<CURL, EasyDeleter> defaults(curl_easy_init());
  return {BuiltIn(defaults.get(), CURLINFO_CAINFO), BuiltIn(defaults.get(), CURLINFO_CAPATH)};
}

CURLcode UseStore(CURL*, void* sslContext, void* store) {
  SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslContext), static_cast<X509_STORE*>(store));
  return CURLE_OK;
}

}  // namespace

TrustedCertificates::TrustedCertificates(const std::optional<std::string>& extraBundlePath)
    : trust_(extraBundlePath, CurlLocations()) {}

void TrustedCertificates::ApplyTo(void* easy) const {
  if (trust_.Failure()) throw TransportSecurityError(*trust_.Failure());
  // Nothing of libcurl's own defaults: the store below is all that is trusted.
  curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
  curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, trust_.Store());
  if (curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &UseStore) != CURLE_OK) {
    throw TransportSecurityError(
        "libcurl's TLS library cannot be given the certificates to trust.");
  }
}

}  // namespace platform::net
