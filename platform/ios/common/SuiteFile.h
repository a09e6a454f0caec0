#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/ios/common/PlatformValue.h"

namespace platform::ios {

// The one file of a user-defaults suite: a JSON object from key to {"type", "value"}, with the
// types text, number, bool, dictionary and array. Writers replace the file atomically
// (temporary file and rename) while holding an advisory lock on a lock file beside it, so writes
// from several processes and threads serialise and none is lost; readers always read the last
// replaced file and never see a partial one.
class SuiteFile {
 public:
  explicit SuiteFile(std::filesystem::path folder);

  // The entries of the last committed file. Entries of an unknown type or malformed are left
  // out; a missing or unreadable file has none.
  PlatformDictionary Read() const;

  // Reads the committed entries under the lock, lets change alter them and commits the result.
  // Entries the reader left out stay in the file as they were. Throws PlatformError when the
  // file cannot be written; the committed file is then unchanged.
  void Update(const std::function<void(PlatformDictionary& entries)>& change);

  // One stored entry for value; a null value has none. Throws core::FormatError for a value that
  // nests deeper than JSON is read (JsonDepthLimit) or holds a number that is not finite, other
  // than one kept as its JSON text.
  static std::optional<PlatformValue> Encode(const PlatformValue& value);
  // The value of one stored entry, absent when its form is not one of the known ones.
  static std::optional<PlatformValue> Decode(const PlatformValue& entry);

  const std::filesystem::path& Path() const { return file_; }

 private:
  // Every entry of the file as stored, the ones Read leaves out included.
  PlatformDictionary ReadEntries() const;

  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::filesystem::path lock_;
};

}  // namespace platform::ios
