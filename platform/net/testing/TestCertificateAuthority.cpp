/*
 * Makes a throwaway certificate authority and server certificates with OpenSSL, kept as PEM texts.
 * The constructor creates the self-signed CA; IssueServerCertificate reads it back from its PEM
 * and signs a fresh key's certificate with it. Both go through NewCertificate, then set the
 * issuer, add extensions and sign last, since the signature covers what was set before. A step
 * that fails its Check throws std::runtime_error, and the smart pointers release what was made.
 */
#include "platform/net/testing/TestCertificateAuthority.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace platform::net::testing {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertificatePtr = std::unique_ptr<X509, CertificateFree>;
using BioPtr = std::unique_ptr<BIO, BioFree>;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("Test certificate: ") + what + " failed.");
}

KeyPtr NewKey() {
  KeyPtr key(EVP_EC_gen("P-256"));
  Check(key != nullptr, "key generation");
  return key;
}

// The memory belongs to the bio and need not end in a null, so it is copied out by its length
// before the bio goes.
std::string BioText(BIO* bio) {
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<size_t>(size));
}

// No cipher and no password are given, so the PEM is written unencrypted and ReadKey can load it
// without a password.
std::string KeyPem(EVP_PKEY* key) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  Check(PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
        "key export");
  return BioText(bio.get());
}

std::string CertificateText(X509* certificate) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  Check(PEM_write_bio_X509(bio.get(), certificate) == 1, "certificate export");
  return BioText(bio.get());
}

KeyPtr ReadKey(const std::string& pem) {
  BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  KeyPtr key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
  Check(key != nullptr, "key import");
  return key;
}

CertificatePtr ReadCertificate(const std::string& pem) {
  BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  CertificatePtr certificate(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
  Check(certificate != nullptr, "certificate import");
  return certificate;
}

// The context tells OpenSSL where to look: "hash" is computed from the subject's public key and
// "keyid" is taken from the issuer's subject key identifier, so these must be set before the call.
void AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  Check(extension != nullptr, "certificate extension");
  X509_add_ext(certificate, extension, -1);
  // X509_add_ext stores a copy, so this one is still ours to free.
  X509_EXTENSION_free(extension);
}

CertificatePtr NewCertificate(EVP_PKEY* key, const char* commonName, long serial) {
  CertificatePtr certificate(X509_new());
  Check(certificate != nullptr, "certificate allocation");
  // Version numbers count from zero: 2 means X.509 v3, the version that allows extensions.
  X509_set_version(certificate.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial);
  // A little slack before now keeps clocks that differ slightly from failing the check.
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
  // 24 * 3600 = 86400 seconds from now; with the hour before, the certificate is valid for 25
  // hours in all.
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24L * 3600);
  X509_set_pubkey(certificate.get(), key);
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  return certificate;
}

// One atomic counter serves authorities and server certificates alike, so threads that create them
// at the same time still get different serials.
long NextSerial() {
  static std::atomic<long> serial{1};
  return serial++;
}

}  // namespace

TestCertificateAuthority::TestCertificateAuthority() {
  const KeyPtr key = NewKey();
  // A name of its own: a certificate folder finds an authority by the hash of its name, so two
  // authorities of one name would stand for each other.
  const long serial = NextSerial();
  const std::string name = "Loopback Test CA " + std::to_string(serial);
  const CertificatePtr certificate = NewCertificate(key.get(), name.c_str(), serial);
  X509_set_issuer_name(certificate.get(), X509_get_subject_name(certificate.get()));
  AddExtension(certificate.get(), certificate.get(), NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(certificate.get(), certificate.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
  AddExtension(certificate.get(), certificate.get(), NID_subject_key_identifier, "hash");
  // X509_sign returns the signature's size, so success is a positive number rather than 1.
  Check(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "CA signature");
  certificatePem_ = CertificateText(certificate.get());
  privateKeyPem_ = KeyPem(key.get());
}

ServerCertificate TestCertificateAuthority::IssueServerCertificate(
    const std::string& subjectAltNames) const {
  const KeyPtr caKey = ReadKey(privateKeyPem_);
  const CertificatePtr caCertificate = ReadCertificate(certificatePem_);
  const KeyPtr key = NewKey();
  const CertificatePtr certificate = NewCertificate(key.get(), "127.0.0.1", NextSerial());
  // Clients find the signer by this name, so it must equal the CA's subject.
  X509_set_issuer_name(certificate.get(), X509_get_subject_name(caCertificate.get()));
  AddExtension(certificate.get(), caCertificate.get(), NID_basic_constraints, "critical,CA:FALSE");
  AddExtension(certificate.get(), caCertificate.get(), NID_ext_key_usage, "serverAuth");
  AddExtension(certificate.get(), caCertificate.get(), NID_subject_alt_name,
               subjectAltNames.c_str());
  AddExtension(certificate.get(), caCertificate.get(), NID_authority_key_identifier, "keyid");
  Check(X509_sign(certificate.get(), caKey.get(), EVP_sha256()) > 0, "server signature");
  return {CertificateText(certificate.get()), KeyPem(key.get())};
}

void TestCertificateAuthority::WriteCertificate(const std::filesystem::path& file) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << certificatePem_;
  // A file that could not be opened is caught here too, as the stream is then already in a failed
  // state.
  Check(static_cast<bool>(out), "writing the CA certificate");
}

}  // namespace platform::net::testing
