#pragma once

#include <boost/json/object.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::json {

// One object of the configuration document. Keys match exactly.
class ConfigurationSection {
 public:
  ConfigurationSection(std::shared_ptr<const boost::json::object> document,
                       const boost::json::object& object)
      : document_(std::move(document)), object_(&object) {}

  // A string's text, or a number's or a boolean's JSON text; none for a missing key, null, an
  // object or an array.
  std::optional<std::string> Value(std::string_view key) const;
  // The object under the key, or none.
  std::optional<ConfigurationSection> Section(std::string_view key) const;
  bool Exists(std::string_view key) const { return Section(key).has_value(); }

 private:
  // Keeps the document alive for as long as any section of it is held.
  std::shared_ptr<const boost::json::object> document_;
  const boost::json::object* object_;
};

}  // namespace platform::json
