/*
 * Forwards named property access to an object it does not keep alive. Each call locks the weak
 * pointer for its own duration, so the target cannot be freed halfway through. Once it is gone,
 * listing, finding and observing give empty results, while reading and writing a value throw.
 */
#include "platform/ui/WeakNamedProperties.h"

#include <string>

#include "platform/core/Error.h"

namespace platform::ui {

std::vector<core::PropertyDescriptor> WeakNamedProperties::Properties() const {
  auto target = target_.lock();
  return target ? target->Properties() : std::vector<core::PropertyDescriptor>{};
}

std::optional<core::PropertyDescriptor> WeakNamedProperties::FindProperty(
    std::string_view name) const {
  auto target = target_.lock();
  return target ? target->FindProperty(name) : std::nullopt;
}

core::Value WeakNamedProperties::GetValue(std::string_view name) const {
  auto target = target_.lock();
  // The same error type for reads and writes, naming the property asked for.
  if (!target) throw core::KeyNotFoundError(std::string(name));
  return target->GetValue(name);
}

void WeakNamedProperties::SetValue(std::string_view name, const core::Value& value) {
  auto target = target_.lock();
  if (!target) throw core::KeyNotFoundError(std::string(name));
  target->SetValue(name, value);
}

core::Connection WeakNamedProperties::ObserveChanges(std::string_view name,
                                                     ChangeHandler handler) const {
  auto target = target_.lock();
  // With no target left, handler is dropped and the connection is a default one.
  return target ? target->ObserveChanges(name, std::move(handler)) : core::Connection();
}

}  // namespace platform::ui
