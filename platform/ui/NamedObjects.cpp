/*
 * Holds one process-wide table of casts, guarded by a mutex, that registration fills and interface
 * lookup searches.
 */
#include "platform/ui/NamedObjects.h"

#include <map>
#include <mutex>
#include <utility>

namespace platform::ui {

namespace {

struct Casts {
  std::mutex Mutex;
  std::map<std::pair<std::type_index, std::type_index>, detail::InterfaceCast> ByType;
};

Casts& InterfaceCasts() {
  static Casts casts;
  return casts;
}

}  // namespace

void detail::RegisterInterfaceCast(std::type_index interface, std::type_index type,
                                   InterfaceCast cast) {
  Casts& casts = InterfaceCasts();
  std::lock_guard lock(casts.Mutex);
  // Keeps the first cast for a pair, so boxing objects of one class repeatedly is harmless.
  casts.ByType.try_emplace({interface, type}, cast);
}

std::shared_ptr<void> detail::FindInterface(std::type_index interface, const core::Value& value) {
  Casts& casts = InterfaceCasts();
  std::lock_guard lock(casts.Mutex);
  // Tries each cast registered for the interface, since a cast returns null for other boxed types.
  for (const auto& [key, cast] : casts.ByType) {
    if (key.first != interface) continue;
    if (auto found = cast(value)) return found;
  }
  return nullptr;
}

}  // namespace platform::ui
