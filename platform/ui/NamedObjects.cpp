#include "platform/ui/NamedObjects.h"

#include <mutex>
#include <unordered_map>

namespace platform::ui {

namespace {

struct Casts {
  std::mutex Mutex;
  std::unordered_map<std::type_index, detail::NamedCast> ByType;
};

Casts& Registry() {
  static Casts casts;
  return casts;
}

}  // namespace

void detail::RegisterNamedCast(std::type_index type, NamedCast cast) {
  Casts& casts = Registry();
  std::lock_guard lock(casts.Mutex);
  casts.ByType.try_emplace(type, cast);
}

std::shared_ptr<core::INamedProperties> NamedPropertiesOf(const core::Value& value) {
  if (value.Kind() != core::ValueKind::Object) return nullptr;
  if (value.Is<std::shared_ptr<core::INamedProperties>>()) {
    return value.As<std::shared_ptr<core::INamedProperties>>();
  }
  Casts& casts = Registry();
  std::lock_guard lock(casts.Mutex);
  for (const auto& [type, cast] : casts.ByType) {
    if (auto named = cast(value)) return named;
  }
  return nullptr;
}

}  // namespace platform::ui
