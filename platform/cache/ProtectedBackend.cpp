/*
 * Seals entries before they reach an inner backend and opens them on the way back. A key is turned
 * into its keyed hash, which serves as the inner key; a value becomes base64 of nonce, ciphertext
 * and tag. The expiry stays readable, so the inner backend can remove expired entries without the
 * encryption key, but it is authenticated with the value. Read and Write must therefore build the
 * nonce layout and the associated data in exactly the same way.
 */
#include "platform/cache/ProtectedBackend.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/cache/CacheStoreError.h"
#include "platform/cache/Sodium.h"
#include "platform/cache/SqliteBackend.h"
#include "platform/cache/UnusableKeyError.h"
#include "platform/locator/Locator.h"

namespace platform::cache {
namespace {

constexpr std::size_t kHashBytes = 32;
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr int kBase64 = sodium_base64_VARIANT_ORIGINAL;

std::string ToBase64(const std::vector<unsigned char>& bytes) {
  // The encoded length counts a terminating NUL, which the resize below drops: 3 bytes need 5
  // characters here and leave 4.
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), kBase64), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), kBase64);
  text.resize(text.size() - 1);
  return text;
}

std::vector<unsigned char> FromBase64(const std::string& text) {
  // Decoded data is never longer than its base64 text, so the text's size is enough room; the real
  // size is set afterwards.
  std::vector<unsigned char> bytes(text.size());
  std::size_t size = 0;
  // With no end pointer passed, libsodium also rejects text that has invalid characters after a
  // valid start.
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &size,
                        nullptr, kBase64) != 0) {
    throw CacheStoreError("A protected value is damaged.");
  }
  bytes.resize(size);
  return bytes;
}

// What a sealed value is bound to: its hidden key, so it cannot be moved to another entry, and
// its expiry, so editing the file cannot make an expired value fresh.
std::string AssociatedData(const std::string& hidden, std::optional<int64_t> expires) {
  std::string data = hidden;
  // The flag byte keeps "never expires" apart from an expiry of 0, which would otherwise give the
  // same eight bytes.
  data.push_back(expires ? '\1' : '\0');
  const auto ticks = static_cast<uint64_t>(expires.value_or(0));
  // Most significant byte first, whatever the machine's byte order: 258 ticks give six zero bytes,
  // then 1 and 2. Changing this layout makes every stored value fail authentication.
  for (int shift = 56; shift >= 0; shift -= 8) {
    data.push_back(static_cast<char>((ticks >> shift) & 0xff));
  }
  return data;
}

// Makes the file that will hold the store readable by its owner alone.
void PrepareFile(const std::filesystem::path& file) {
  std::error_code error;
  // A failure here is not checked on its own: without the folder, the open below fails and throws.
  std::filesystem::create_directories(file.parent_path(), error);
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  // The mode given to open applies only to a file it creates, so fchmod also narrows one that
  // already exists.
  if (fd < 0 || fchmod(fd, 0600) != 0) {
    if (fd >= 0) close(fd);
    throw CacheStoreError("Cannot prepare the protected store file " + file.string());
  }
  close(fd);
}

}  // namespace

std::unique_ptr<ProtectedBackend> ProtectedBackend::Open(const std::filesystem::path& file,
                                                         const std::filesystem::path& keyFile) {
  PrepareFile(file);
  auto inner = std::make_unique<SqliteBackend>(file.string());
  std::optional<InstallationKey> key;
  try {
    key.emplace(InstallationKey::LoadOrCreate(keyFile));
  } catch (const UnusableKeyError& error) {
    // Without the key nothing in the store can be read: the user signs in again.
    key.emplace(InstallationKey::Replace(keyFile));
    // Rows hashed under the old key can never be matched again, and those without an expiry would
    // stay for good.
    inner->RemoveAll();
    locator::Locator::Current().GetLogger<ProtectedBackend>()->Error(
        error, "The protected store starts again empty under a new key.");
  }
  return std::make_unique<ProtectedBackend>(std::move(inner), std::move(*key));
}

ProtectedBackend::ProtectedBackend(std::unique_ptr<IStoreBackend> inner, InstallationKey key)
    : inner_(std::move(inner)), key_(std::move(key)) {
  EnsureSodium();
}

// The hash has no random part, so the same key finds the same row each time. The 32 hash bytes
// become 64 hex characters, plus a NUL in the buffer.
std::string ProtectedBackend::HiddenKey(const std::string& key) const {
  unsigned char hash[kHashBytes];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(key.data()),
                     key.size(), key_.KeyHashingKey().data(), key_.KeyHashingKey().size());
  char hex[kHashBytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
  return hex;
}

std::optional<StoredEntry> ProtectedBackend::Read(const std::string& key) {
  const std::string hidden = HiddenKey(key);
  auto stored = inner_->Read(hidden);
  if (!stored) return {};
  const std::vector<unsigned char> sealed = FromBase64(stored->Value);
  // Even an empty value seals to a nonce and a tag, 24 + 16 = 40 bytes. Anything shorter would
  // make the unsigned subtraction below wrap around to a huge size.
  if (sealed.size() < kNonceBytes + kTagBytes)
    throw CacheStoreError("A protected value is damaged.");
  const std::string bound = AssociatedData(hidden, stored->ExpiresUtcTicks);
  std::vector<unsigned char> plain(sealed.size() - kNonceBytes - kTagBytes);
  unsigned long long plainSize = 0;
  // The nonce is the first part of sealed; the ciphertext with its tag follows. A changed key
  // hash, expiry or byte of the value makes this fail.
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(
          plain.data(), &plainSize, nullptr, sealed.data() + kNonceBytes,
          sealed.size() - kNonceBytes, reinterpret_cast<const unsigned char*>(bound.data()),
          bound.size(), sealed.data(), key_.EncryptionKey().data()) != 0) {
    throw CacheStoreError("A protected value fails its authentication.");
  }
  StoredEntry entry{std::string(reinterpret_cast<const char*>(plain.data()), plainSize),
                    stored->ExpiresUtcTicks};
  // Wipes the working buffer only; the returned entry still carries the plain text.
  sodium_memzero(plain.data(), plain.size());
  return entry;
}

void ProtectedBackend::Write(const std::string& key, const StoredEntry& entry) {
  const std::string hidden = HiddenKey(key);
  const std::string bound = AssociatedData(hidden, entry.ExpiresUtcTicks);
  std::vector<unsigned char> sealed(kNonceBytes + entry.Value.size() + kTagBytes);
  // Each write draws a fresh nonce, since reusing one under the same key would break the
  // encryption. A 5-byte value gives 24 + 5 + 16 = 45 bytes, stored as 60 base64 characters.
  randombytes_buf(sealed.data(), kNonceBytes);
  unsigned long long sealedSize = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(
      sealed.data() + kNonceBytes, &sealedSize,
      reinterpret_cast<const unsigned char*>(entry.Value.data()), entry.Value.size(),
      reinterpret_cast<const unsigned char*>(bound.data()), bound.size(), nullptr, sealed.data(),
      key_.EncryptionKey().data());
  inner_->Write(hidden, StoredEntry{ToBase64(sealed), entry.ExpiresUtcTicks});
}

void ProtectedBackend::Remove(const std::vector<std::string>& keys) {
  std::vector<std::string> hidden;
  hidden.reserve(keys.size());
  for (const auto& key : keys) hidden.push_back(HiddenKey(key));
  inner_->Remove(hidden);
}

}  // namespace platform::cache
