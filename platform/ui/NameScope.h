#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform::ui {

class Element;

// Elements registered by name within one page or reusable view. Holds them weakly: the tree
// owns its elements, and a page registers itself.
class NameScope {
 public:
  // Throws ArgumentError when the name is already taken by a live element.
  void Register(std::string name, const std::shared_ptr<Element>& element);
  void Unregister(std::string_view name);
  // Null when no live element has the name.
  std::shared_ptr<Element> Find(std::string_view name) const;

 private:
  std::unordered_map<std::string, std::weak_ptr<Element>> elements_;
};

}  // namespace platform::ui
