/*
 * Builds the OpenSSL store that TLS peers are verified against. The constructor reads the extra
 * bundle first and, if that gives no certificate, stops with a failure text and a null store.
 * Otherwise it adds the hashed folder as a lookup path, loads the bundle file unless the folder
 * already covers it, and puts the extra certificates beside them. Both bundles pass through
 * ReadFile and ParsePem, but the file of the system or of SSL_CERT_FILE goes by way of a cache
 * shared by the whole process.
 */
#include "platform/https/CertificateTrust.h"

#include <dirent.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

namespace platform::https {
namespace {

struct CertificateDeleter {
  void operator()(X509* certificate) const { X509_free(certificate); }
};

using Certificates = std::vector<std::unique_ptr<X509, CertificateDeleter>>;

// A variable set to nothing counts as unset, so the caller falls back to the system's location.
std::optional<std::string> Variable(const char* name) {
  if (const char* value = std::getenv(name); value != nullptr && *value != 0) return value;
  return std::nullopt;
}

// The whole file, or none when it cannot be read, with the reason.
std::optional<std::string> ReadFile(const std::string& path, std::string& reason) {
  // With an error_code these checks answer false instead of throwing, so trouble with the path
  // becomes a reason too.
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

// Collects certificates until the PEM reader returns null, which it does at the end of the text
// and also at a block it cannot decode; those read before that are kept. The BIO reads from pem
// without copying it, so pem must outlive it.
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

// A system bundle holds a hundred certificates and more, so each is read once and kept for the
// life of the process (never freed: connections may still verify peers while it ends).
const Certificates& BundleCertificates(const std::string& path) {
  // The lock is held while the file is read, so two threads never load the same bundle twice. A
  // map keeps its elements in place when others are added, so the returned reference stays good
  // after the lock is released. An unreadable file is remembered as an empty list and not tried
  // again.
  static std::mutex mutex;
  static auto* read = new std::map<std::string, Certificates>();
  std::lock_guard lock(mutex);
  if (const auto found = read->find(path); found != read->end()) return found->second;
  std::string missing;
  const std::optional<std::string> pem = ReadFile(path, missing);
  return read->emplace(path, pem ? ParsePem(*pem) : Certificates()).first->second;
}

// Compares resolved paths, so a link and its target count as one place. A location that is not set
// matches nothing, not even another unset one.
bool SamePlace(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  if (!a || !b) return false;
  std::error_code ignored;
  return std::filesystem::weakly_canonical(*a, ignored) ==
         std::filesystem::weakly_canonical(*b, ignored);
}

// OpenSSL finds a certificate in a folder by the name <subject hash>.<n>, as c_rehash makes.
bool IsHashName(std::string_view name) {
  // Eight hexadecimal digits, a dot, then at least one decimal digit: "0a1b2c3d.0" passes,
  // "0a1b2c3d." and "ca.pem" do not.
  const std::size_t dot = name.find('.');
  if (dot != 8 || dot + 1 >= name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (i < dot ? std::isxdigit(c) == 0 : i > dot && std::isdigit(c) == 0) return false;
  }
  return true;
}

struct FolderCloser {
  void operator()(DIR* folder) const { closedir(folder); }
};

// One matching name is enough. A folder that cannot be opened counts as not hashed, which makes
// the constructor load the bundle file instead.
bool IsHashedFolder(const std::string& path) {
  const std::unique_ptr<DIR, FolderCloser> folder(opendir(path.c_str()));
  if (!folder) return false;
  while (const dirent* entry = readdir(folder.get())) {
    if (IsHashName(entry->d_name)) return true;
  }
  return false;
}

}  // namespace

CertificateTrust::SystemLocations CertificateTrust::SystemLocations::OfOpenSsl() {
  return {X509_get_default_cert_file(), X509_get_default_cert_dir()};
}

CertificateTrust::CertificateTrust(const std::optional<std::string>& extraBundlePath,
                                   const SystemLocations& system) {
  Certificates extra;
  if (extraBundlePath) {
    std::string reason;
    if (const std::optional<std::string> pem = ReadFile(*extraBundlePath, reason)) {
      extra = ParsePem(*pem);
      if (extra.empty()) reason = "it holds no PEM certificate";
    }
    // Covers both ways to fail: ReadFile gave the reason, or the text was read and held no
    // certificate.
    if (extra.empty()) {
      failure_ = "The CA bundle to trust, " + *extraBundlePath +
                 " (from VELKARO_CA_BUNDLE or the transport's options), cannot be used: " + reason +
                 ".";
      return;
    }
  }

  store_.reset(X509_STORE_new());
  if (!store_) throw std::bad_alloc();
  // Each variable replaces only its own location; the other keeps the system's.
  std::optional<std::string> folder = Variable("SSL_CERT_DIR");
  if (!folder) folder = system.Folder;
  std::optional<std::string> file = Variable("SSL_CERT_FILE");
  if (!file) file = system.File;
  const bool hashed = folder && IsHashedFolder(*folder);
  if (hashed) X509_STORE_load_path(store_.get(), folder->c_str());
  // The system's bundle holds what its hashed folder holds, however the variables name them.
  const bool systemsOwn = SamePlace(folder, system.Folder) && SamePlace(file, system.File);
  // The file is skipped only when the folder is hashed and both are the system's own. With
  // SSL_CERT_FILE naming another file, that file is loaded beside the folder.
  if (file && !(hashed && systemsOwn)) {
    for (const auto& certificate : BundleCertificates(*file)) {
      X509_STORE_add_cert(store_.get(), certificate.get());
    }
  }
  // The store takes its own reference to each certificate, so the extra list may free its own when
  // the constructor ends.
  for (const auto& certificate : extra) X509_STORE_add_cert(store_.get(), certificate.get());
  ERR_clear_error();
}

// Defined here because the header only declares the store's type and does not include OpenSSL.
void CertificateTrust::StoreDeleter::operator()(x509_store_st* store) const {
  X509_STORE_free(store);
}

}  // namespace platform::https
