#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "platform/core/Value.h"
#include "platform/ui/IValueConverter.h"
#include "platform/ui/NamedObjects.h"

namespace platform::ui {

// Keyed objects of an application, page or view: converters, styles, colours, anything boxed.
class ResourceDictionary {
 public:
  // Adding a key again replaces the entry.
  void Add(std::string key, core::Value value);
  // Converters added here are found again as converters (Element::FindConverter).
  template <class T>
  void Add(std::string key, std::shared_ptr<T> object) {
    using Plain = std::remove_const_t<T>;
    if constexpr (std::is_base_of_v<IValueConverter, Plain>) {
      RegisterInterface<IValueConverter, Plain>();
    }
    Add(std::move(key), BoxObject(std::move(object)));
  }
  bool Contains(std::string_view key) const;
  std::optional<core::Value> TryGet(std::string_view key) const;
  // Throws KeyNotFoundError for a missing key.
  const core::Value& Get(std::string_view key) const;

 private:
  std::unordered_map<std::string, core::Value> entries_;
};

}  // namespace platform::ui
