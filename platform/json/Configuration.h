#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/json/ConfigurationSection.h"

namespace platform::json {

// The program's configuration, read once from a JSON object.
class Configuration {
 public:
  // An empty configuration.
  Configuration();

  // Text that is not a JSON object throws JsonError.
  static Configuration FromJsonText(std::string_view text);
  // The file embedded under the name. A missing optional file gives an empty configuration; a
  // missing required one throws KeyNotFoundError. Embedded files never change while the program
  // runs, so reloadOnChange has nothing to watch.
  static Configuration FromEmbeddedFile(std::string_view name, bool optional = true,
                                        bool reloadOnChange = false);

  std::optional<ConfigurationSection> Section(std::string_view key) const {
    return root_.Section(key);
  }
  bool Exists(std::string_view key) const { return root_.Exists(key); }
  std::optional<std::string> Value(std::string_view key) const { return root_.Value(key); }

 private:
  explicit Configuration(std::shared_ptr<const boost::json::object> document);

  ConfigurationSection root_;
};

}  // namespace platform::json
