#include "platform/cache/InstallationKey.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/cache/CacheStoreError.h"
#include "platform/cache/Sodium.h"

namespace platform::cache {
namespace {

static_assert(crypto_kdf_KEYBYTES == InstallationKey::Size);
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == InstallationKey::Size);
static_assert(crypto_generichash_KEYBYTES == InstallationKey::Size);

constexpr char kContext[crypto_kdf_CONTEXTBYTES + 1] = "vkcache1";

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& file) {
  throw CacheStoreError(what + " " + file.string() + ": " + std::strerror(errno));
}

// Closes the descriptor whatever happens.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) close(fd);
  }
};

bool ReadExactly(int fd, unsigned char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t count = read(fd, data + done, size - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<std::size_t>(count);
  }
  unsigned char extra = 0;
  return read(fd, &extra, 1) == 0;
}

bool WriteExactly(int fd, const unsigned char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t count = write(fd, data + done, size - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<std::size_t>(count);
  }
  return fsync(fd) == 0;
}

}  // namespace

InstallationKey InstallationKey::LoadOrCreate(const std::filesystem::path& file) {
  EnsureSodium();
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) throw CacheStoreError("Cannot create the folder of " + file.string());

  std::array<unsigned char, Size> master{};
  FileDescriptor created{open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
  if (created.fd >= 0) {
    randombytes_buf(master.data(), master.size());
    if (!WriteExactly(created.fd, master.data(), master.size())) {
      sodium_memzero(master.data(), master.size());
      unlink(file.c_str());
      Fail("Cannot write the key file", file);
    }
  } else {
    if (errno != EEXIST) Fail("Cannot create the key file", file);
    FileDescriptor existing{open(file.c_str(), O_RDONLY | O_CLOEXEC)};
    if (existing.fd < 0) Fail("Cannot open the key file", file);
    if (!ReadExactly(existing.fd, master.data(), master.size())) {
      sodium_memzero(master.data(), master.size());
      throw CacheStoreError("The key file " + file.string() + " is damaged.");
    }
  }
  InstallationKey key(master);
  sodium_memzero(master.data(), master.size());
  return key;
}

InstallationKey::InstallationKey(const std::array<unsigned char, Size>& master) {
  crypto_kdf_derive_from_key(encryption_.data(), encryption_.size(), 1, kContext, master.data());
  crypto_kdf_derive_from_key(hashing_.data(), hashing_.size(), 2, kContext, master.data());
}

InstallationKey::InstallationKey(const InstallationKey& other) = default;

InstallationKey& InstallationKey::operator=(const InstallationKey& other) = default;

InstallationKey::~InstallationKey() {
  sodium_memzero(encryption_.data(), encryption_.size());
  sodium_memzero(hashing_.data(), hashing_.size());
}

}  // namespace platform::cache
