#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

namespace platform::cache {

// The random key of one installation, kept in its own file (mode 0600, in a folder of mode 0700)
// and never anywhere in the program. Two subkeys are derived from it: one encrypts values, one
// hides entry keys.
class InstallationKey {
 public:
  static constexpr std::size_t Size = 32;

  // Reads the key file, or creates it with a new random key when there is none. A key file that
  // cannot be used throws UnusableKeyError; a folder that cannot be made private, or a key that
  // cannot be written, throws CacheStoreError.
  static InstallationKey LoadOrCreate(const std::filesystem::path& file);
  // A new random key in place of whatever the file holds.
  static InstallationKey Replace(const std::filesystem::path& file);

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
