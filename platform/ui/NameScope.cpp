/*
 * Maps names to weakly held elements, so a name is taken only while its element lives.
 */
#include "platform/ui/NameScope.h"

#include "platform/core/Error.h"
#include "platform/ui/Element.h"

namespace platform::ui {

void NameScope::Register(std::string name, const std::shared_ptr<Element>& element) {
  if (!element) throw core::ArgumentMissingError("element");
  auto found = elements_.find(name);
  if (found != elements_.end() && !found->second.expired()) {
    throw core::ArgumentError("The name \"" + name + "\" is already registered in this scope.");
  }
  // Assigning, not just inserting, matters here: an expired entry may still hold the name, and a
  // plain insert would leave it in place.
  elements_.insert_or_assign(std::move(name), element);
}

void NameScope::Unregister(std::string_view name) {
  auto found = elements_.find(std::string(name));
  if (found != elements_.end()) elements_.erase(found);
}

std::shared_ptr<Element> NameScope::Find(std::string_view name) const {
  auto found = elements_.find(std::string(name));
  return found == elements_.end() ? nullptr : found->second.lock();
}

}  // namespace platform::ui
