#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/cache/IStoreBackend.h"
#include "platform/cache/InstallationKey.h"

namespace platform::cache {

// Entries of another backend kept so that the file shows neither keys nor values: each key is
// replaced by its keyed hash, each value is encrypted and authenticated (XChaCha20-Poly1305)
// under the installation key, bound to its hashed key and its expiry. Weaker than a device's
// protected storage: whoever can read the key file can read the store.
class ProtectedBackend final : public IStoreBackend {
 public:
  ProtectedBackend(std::unique_ptr<IStoreBackend> inner, InstallationKey key);

  // The store in that file (mode 0600) under the installation key in keyFile. A key file that
  // cannot be used is replaced by a new key, with one error logged, and the entries sealed under
  // the old one are dropped: they read as missing. Throws CacheStoreError or sql::SqlError when
  // the store cannot be opened.
  static std::unique_ptr<ProtectedBackend> Open(const std::filesystem::path& file,
                                                const std::filesystem::path& keyFile);

  // A value that fails authentication, or whose expiry was changed, throws CacheStoreError.
  std::optional<StoredEntry> Read(const std::string& key) override;
  void Write(const std::string& key, const StoredEntry& entry) override;
  void Remove(const std::vector<std::string>& keys) override;
  void Flush() override { inner_->Flush(); }
  void RemoveExpired(int64_t utcTicks) override { inner_->RemoveExpired(utcTicks); }

 private:
  std::string HiddenKey(const std::string& key) const;

  std::unique_ptr<IStoreBackend> inner_;
  InstallationKey key_;
};

}  // namespace platform::cache
