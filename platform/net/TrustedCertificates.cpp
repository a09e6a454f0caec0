#include "platform/net/TrustedCertificates.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/net/HttpErrors.h"

namespace platform::net {
namespace {

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

struct CertificateDeleter {
  void operator()(X509* certificate) const { X509_free(certificate); }
};

using Certificates = std::vector<std::unique_ptr<X509, CertificateDeleter>>;

std::optional<std::string> Named(const char* variable, CURL* easy, CURLINFO builtIn) {
  if (const char* value = std::getenv(variable); value != nullptr && *value != 0) return value;
  char* path = nullptr;
  if (easy != nullptr && curl_easy_getinfo(easy, builtIn, &path) == CURLE_OK && path != nullptr) {
    return std::string(path);
  }
  return std::nullopt;
}

// The whole file, or none when it cannot be read, with the reason.
std::optional<std::string> ReadFile(const std::string& path, std::string& reason) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    reason = "it does not exist";
    return std::nullopt;
  }
  if (!std::filesystem::is_regular_file(path, error)) {
    reason = "it is not a file";
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

Certificates ParsePem(const std::string& pem) {
  Certificates certificates;
  const std::unique_ptr<BIO, decltype(&BIO_free)> input(
      BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
  if (!input) throw std::bad_alloc();
  while (X509* certificate = PEM_read_bio_X509(input.get(), nullptr, nullptr, nullptr)) {
    certificates.emplace_back(certificate);
  }
  // The end of the text leaves an error behind that must not reach the next TLS call.
  ERR_clear_error();
  return certificates;
}

// Reading a system bundle takes tens of milliseconds, so each is read once and kept for the
// life of the process (never freed: transfers may still verify peers while it ends).
const Certificates& SystemCertificates(const std::string& path) {
  static std::mutex mutex;
  static auto* read = new std::map<std::string, Certificates>();
  std::lock_guard lock(mutex);
  if (const auto found = read->find(path); found != read->end()) return found->second;
  std::string missing;
  const std::optional<std::string> pem = ReadFile(path, missing);
  return read->emplace(path, pem ? ParsePem(*pem) : Certificates()).first->second;
}

CURLcode UseStore(CURL*, void* sslContext, void* store) {
  SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslContext), static_cast<X509_STORE*>(store));
  return CURLE_OK;
}

}  // namespace

TrustedCertificates::TrustedCertificates(const std::optional<std::string>& extraBundlePath) {
  Certificates extra;
  if (extraBundlePath) {
    std::string reason;
    if (const std::optional<std::string> pem = ReadFile(*extraBundlePath, reason)) {
      extra = ParsePem(*pem);
      if (extra.empty()) reason = "it holds no PEM certificate";
    }
    if (extra.empty()) {
      failure_ = std::make_exception_ptr(TransportSecurityError(
          "The CA bundle to trust, " + *extraBundlePath +
          " (from VELKARO_CA_BUNDLE or the transport's options), cannot be used: " + reason + "."));
      return;
    }
  }

  std::optional<std::string> systemFile;
  std::optional<std::string> systemFolder;
  {
    const std::unique_ptr<CURL, EasyDeleter> defaults(curl_easy_init());
    systemFile = Named("SSL_CERT_FILE", defaults.get(), CURLINFO_CAINFO);
    systemFolder = Named("SSL_CERT_DIR", defaults.get(), CURLINFO_CAPATH);
  }
  store_.reset(X509_STORE_new());
  if (!store_) throw std::bad_alloc();
  if (systemFile) {
    for (const auto& certificate : SystemCertificates(*systemFile)) {
      X509_STORE_add_cert(store_.get(), certificate.get());
    }
  }
  std::error_code ignored;
  if (systemFolder && std::filesystem::is_directory(*systemFolder, ignored)) {
    // Looked up by subject hash when a chain needs it, not read up front.
    X509_STORE_load_path(store_.get(), systemFolder->c_str());
  }
  for (const auto& certificate : extra) X509_STORE_add_cert(store_.get(), certificate.get());
  ERR_clear_error();
}

void TrustedCertificates::StoreDeleter::operator()(x509_store_st* store) const {
  X509_STORE_free(store);
}

void TrustedCertificates::ApplyTo(void* easy) const {
  if (failure_) std::rethrow_exception(failure_);
  // Nothing of libcurl's own defaults: the store below is all that is trusted.
  curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
  curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, store_.get());
  if (curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &UseStore) != CURLE_OK) {
    throw TransportSecurityError(
        "libcurl's TLS library cannot be given the certificates to trust.");
  }
}

}  // namespace platform::net
