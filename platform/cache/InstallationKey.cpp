#include "platform/cache/InstallationKey.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/cache/CacheStoreError.h"
#include "platform/cache/Sodium.h"
#include "platform/cache/UnusableKeyError.h"
#include "platform/core/PrivateFolders.h"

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

// The master key while it is read or made; wiped whatever happens.
struct MasterKey {
  std::array<unsigned char, InstallationKey::Size> Bytes{};
  ~MasterKey() { sodium_memzero(Bytes.data(), Bytes.size()); }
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

void MakePrivateFolder(const std::filesystem::path& folder) {
  try {
    core::CreatePrivateFolders(folder);
  } catch (const std::filesystem::filesystem_error& error) {
    throw CacheStoreError("Cannot create the key folder " + folder.string() + ": " +
                          error.code().message());
  }
}

// Reads the key file into master; false when there is none. A link is not followed: the key is
// the file in its own folder or nothing.
bool ReadKeyFile(const std::filesystem::path& file, MasterKey& master) {
  const FileDescriptor existing{open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)};
  if (existing.fd < 0) {
    if (errno == ENOENT) return false;
    if (errno == ELOOP || errno == EACCES) {
      throw UnusableKeyError("The key file " + file.string() + " cannot be read.");
    }
    Fail("Cannot open the key file", file);
  }
  struct stat status {};
  if (fstat(existing.fd, &status) != 0) Fail("Cannot inspect the key file", file);
  if (!S_ISREG(status.st_mode) || status.st_uid != geteuid() || (status.st_mode & 077) != 0) {
    throw UnusableKeyError("The key file " + file.string() + " is not a file of its owner alone.");
  }
  if (!ReadExactly(existing.fd, master.Bytes.data(), master.Bytes.size())) {
    throw UnusableKeyError("The key file " + file.string() + " is damaged.");
  }
  return true;
}

// Removes a temporary file without losing the errno of the failure that made it useless.
void Discard(const std::string& temporary) {
  const int error = errno;
  unlink(temporary.c_str());
  errno = error;
}

// The key goes to storage under a temporary name first, so that a crash leaves the key file
// whole or absent, never short. With RENAME_NOREPLACE, false when a key file appeared meanwhile.
bool PlaceKeyFile(const std::filesystem::path& file, const MasterKey& master, unsigned flags) {
  std::string temporary = file.string() + ".XXXXXX";
  const FileDescriptor created{mkostemp(temporary.data(), O_CLOEXEC)};
  if (created.fd < 0) Fail("Cannot create a key file beside", file);
  if (fchmod(created.fd, 0600) != 0 ||
      !WriteExactly(created.fd, master.Bytes.data(), master.Bytes.size())) {
    Discard(temporary);
    Fail("Cannot write the key file", file);
  }
  if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, file.c_str(), flags) != 0) {
    Discard(temporary);
    if (errno == EEXIST && (flags & RENAME_NOREPLACE) != 0) return false;
    Fail("Cannot put in place the key file", file);
  }
  // The new name is on storage only once its folder is.
  const FileDescriptor folder{open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (folder.fd < 0 || fsync(folder.fd) != 0) Fail("Cannot write the folder of", file);
  return true;
}

}  // namespace

InstallationKey InstallationKey::LoadOrCreate(const std::filesystem::path& file) {
  EnsureSodium();
  MakePrivateFolder(file.parent_path());
  MasterKey master;
  if (!ReadKeyFile(file, master)) {
    randombytes_buf(master.Bytes.data(), master.Bytes.size());
    // Another process that made the key first has the key everyone uses.
    if (!PlaceKeyFile(file, master, RENAME_NOREPLACE)) return LoadOrCreate(file);
  }
  return InstallationKey(master.Bytes);
}

InstallationKey InstallationKey::Replace(const std::filesystem::path& file) {
  EnsureSodium();
  MakePrivateFolder(file.parent_path());
  MasterKey master;
  randombytes_buf(master.Bytes.data(), master.Bytes.size());
  PlaceKeyFile(file, master, 0);
  return InstallationKey(master.Bytes);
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
