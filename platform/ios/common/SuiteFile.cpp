/*
 * Keeps a dictionary of typed entries in one JSON file that several processes may change. Update
 * takes the file lock, reads the entries, lets the caller alter them, writes the result to a
 * temporary file and renames that over the old one; Read takes no lock, because the rename leaves
 * it either the old file or the new. Encode and Decode turn a value into its stored entry and
 * back. Read decodes each entry, while Update hands over the raw ones, so entries that Decode
 * refuses survive a rewrite.
 */
#include "platform/ios/common/SuiteFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/core/Error.h"
#include "platform/ios/common/PlatformJson.h"

namespace platform::ios {

namespace {

core::PlatformError IoError(const std::string& what, const std::filesystem::path& path) {
  return core::PlatformError("SuiteFileError",
                             what + " " + path.string() + ": " + std::strerror(errno));
}

// Holds the exclusive advisory lock for one update.
class FileLock {
 public:
  // flock locks belong to the open file description, and each FileLock opens its own, so two
  // threads of one process exclude each other just as two processes do. The lock is on a file of
  // its own because the rename in Update replaces the data file, and a lock held on that would
  // stay with the old one.
  explicit FileLock(const std::filesystem::path& path)
      : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ < 0) throw IoError("Cannot open the lock", path);
    while (::flock(fd_, LOCK_EX) != 0) {
      // A signal only interrupts the wait, which then starts again. On any other error the
      // descriptor is closed here, since no destructor runs for an object whose constructor
      // throws.
      if (errno != EINTR) {
        ::close(fd_);
        throw IoError("Cannot lock", path);
      }
    }
  }
  ~FileLock() {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
  // A copy would unlock and close the same descriptor a second time.
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

void WriteAll(int fd, const std::string& text, const std::filesystem::path& path) {
  std::size_t written = 0;
  while (written < text.size()) {
    // write may take fewer bytes than offered: if 4 of 10 go out, the next round offers the 6
    // bytes from offset 4.
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoError("Cannot write", path);
    }
    written += static_cast<std::size_t>(n);
  }
}

// The process id keeps processes apart and the counter the calls within one, as in
// "Preferences.json.812.0.tmp". The name stays in the file's own folder because rename cannot move
// a file to another file system.
std::filesystem::path TemporaryName(const std::filesystem::path& file) {
  static std::atomic<uint64_t> counter{0};
  return file.string() + "." + std::to_string(::getpid()) + "." +
         std::to_string(counter.fetch_add(1)) + ".tmp";
}

// The whole file in as few reads as its size allows; none when it cannot be read.
std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  std::string text;
  // The size only saves reallocations. The loop below reads until the end of the file, whatever
  // fstat reported.
  if (::fstat(fd, &status) == 0 && status.st_size > 0) {
    text.reserve(static_cast<std::size_t>(status.st_size));
  }
  char buffer[16 * 1024];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    // Zero means the end of the file, so an empty file gives an empty text and not an absent one.
    if (count <= 0) {
      ::close(fd);
      if (count < 0) return std::nullopt;
      return text;
    }
    text.append(buffer, static_cast<std::size_t>(count));
  }
}

}  // namespace

// The folder is declared first in the class and so initialised first; the other two paths are
// built from it. Nothing is created on disk until Update.
SuiteFile::SuiteFile(std::filesystem::path folder)
    : folder_(std::move(folder)), file_(folder_ / "Preferences.json"), lock_(folder_ / ".lock") {}

PlatformDictionary SuiteFile::ReadEntries() const {
  const std::optional<std::string> text = ReadWhole(file_);
  if (!text) return {};
  // A stored value lies two levels below the top: in its entry, as the entry's "value".
  const std::optional<PlatformValue> file = ParseJson(*text, JsonDepthLimit + 2);
  const PlatformDictionary* entries = file ? file->AsDictionary() : nullptr;
  return entries ? *entries : PlatformDictionary();
}

PlatformDictionary SuiteFile::Read() const {
  PlatformDictionary values;
  for (const auto& [key, entry] : ReadEntries()) {
    if (std::optional<PlatformValue> value = Decode(entry)) values.Set(key, std::move(*value));
  }
  return values;
}

// The lock is held from before the read until after the rename; released in between, it would let
// another writer's change be overwritten. The change function must not call Update for the same
// folder, as the second lock would wait for the first without end. If it throws, nothing has been
// written yet.
void SuiteFile::Update(const std::function<void(PlatformDictionary& entries)>& change) {
  std::filesystem::create_directories(folder_);
  FileLock lock(lock_);
  PlatformDictionary entries = ReadEntries();
  change(entries);
  const std::string text = SerializeJson(PlatformValue(std::move(entries)));

  const std::filesystem::path temporary = TemporaryName(file_);
  // O_EXCL refuses a file that already has this name instead of writing into it.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw IoError("Cannot create", temporary);
  try {
    WriteAll(fd, text, temporary);
    // The contents must reach the disk before the rename, or a crash could leave the final name on
    // a file with missing data.
    if (::fsync(fd) != 0) throw IoError("Cannot flush", temporary);
  } catch (...) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  ::close(fd);
  if (::rename(temporary.c_str(), file_.c_str()) != 0) {
    // The error is built before unlink, which may overwrite errno.
    const core::PlatformError error = IoError("Cannot replace", file_);
    ::unlink(temporary.c_str());
    throw error;
  }
}

std::optional<PlatformValue> SuiteFile::Encode(const PlatformValue& value) {
  const char* type = nullptr;
  switch (value.Kind()) {
    case PlatformValueKind::Null:
      return std::nullopt;
    case PlatformValueKind::Bool:
      type = "bool";
      break;
    // Both kinds share one type name, as JSON has a single kind of number.
    case PlatformValueKind::Integer:
    case PlatformValueKind::Double:
      type = "number";
      break;
    case PlatformValueKind::Text:
      type = "text";
      break;
    case PlatformValueKind::Dictionary:
      type = "dictionary";
      break;
    case PlatformValueKind::Array:
      type = "array";
      break;
  }
  // Either would make the whole file unreadable: a value nested deeper than JSON is read, or a
  // number that is not finite anywhere in it, written as "Infinity" or "NaN" (this throws).
  if (NestingDepth(value) > JsonDepthLimit) {
    throw core::FormatError("A value nested more than " + std::to_string(JsonDepthLimit) +
                            " levels deep cannot be stored.");
  }
  // The text is thrown away; only the exception matters, raised here before the value gets into an
  // entry.
  static_cast<void>(SerializeJson(value));
  return PlatformValue(PlatformDictionary{{"type", type}, {"value", value}});
}

std::optional<PlatformValue> SuiteFile::Decode(const PlatformValue& entry) {
  const PlatformDictionary* members = entry.AsDictionary();
  if (members == nullptr) return std::nullopt;
  const PlatformValue* type = members->Find("type");
  const PlatformValue* value = members->Find("value");
  const std::string* name = type ? type->AsText() : nullptr;
  if (name == nullptr || value == nullptr) return std::nullopt;
  // Files of earlier versions hold a number no double holds as its text, at the top of an entry.
  if (*name == "number" && value->IsText()) {
    std::optional<PlatformValue> number = ParseJson(*value->AsText());
    if (number && number->AsUnboundedNumber()) return number;
    return std::nullopt;
  }
  const bool fits =
      (*name == "text" && value->IsText()) || (*name == "number" && value->IsNumber()) ||
      (*name == "bool" && value->AsBool()) || (*name == "dictionary" && value->IsDictionary()) ||
      (*name == "array" && value->IsArray());
  if (!fits) return std::nullopt;
  return *value;
}

}  // namespace platform::ios
