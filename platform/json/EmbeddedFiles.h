#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform::json {

// Files built into the program (cmake: velkaro_embed_file). Each registers itself before main.
class EmbeddedFiles {
 public:
  // The content of the file embedded under the name, or none.
  static std::optional<std::string_view> Find(std::string_view name);
  static void Register(std::string_view name, std::string_view content);
};

// One static object of this type per embedded file registers it.
struct EmbeddedFileRegistration {
  EmbeddedFileRegistration(const char* name, const unsigned char* data, std::size_t size) {
    EmbeddedFiles::Register(name, std::string_view(reinterpret_cast<const char*>(data), size));
  }
};

}  // namespace platform::json
