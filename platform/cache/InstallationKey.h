#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

namespace platform::cache {

// The random key of one installation, kept in its own file (mode 0600) and never anywhere in
// the program. Two subkeys are derived from it: one encrypts values, one hides entry keys.
class InstallationKey {
 public:
  static constexpr std::size_t Size = 32;

  // Reads the key file, or creates it (mode 0600) with a new random key when there is none. A
  // key file of the wrong size throws CacheStoreError.
  static InstallationKey LoadOrCreate(const std::filesystem::path& file);

  InstallationKey(const InstallationKey& other);
  InstallationKey& operator=(const InstallationKey& other);
  ~InstallationKey();

  const std::array<unsigned char, Size>& EncryptionKey() const { return encryption_; }
  const std::array<unsigned char, Size>& KeyHashingKey() const { return hashing_; }

 private:
  explicit InstallationKey(const std::array<unsigned char, Size>& master);

  std::array<unsigned char, Size> encryption_{};
  std::array<unsigned char, Size> hashing_{};
};

}  // namespace platform::cache
