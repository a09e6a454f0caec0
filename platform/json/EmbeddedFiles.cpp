#include "platform/json/EmbeddedFiles.h"

#include <map>
#include <mutex>
#include <string>

namespace platform::json {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, std::string_view, std::less<>> files;
};

// Built on first use, so registrations from other translation units may run in any order.
Registry& Files() {
  static Registry registry;
  return registry;
}

}  // namespace

std::optional<std::string_view> EmbeddedFiles::Find(std::string_view name) {
  Registry& registry = Files();
  std::lock_guard lock(registry.mutex);
  const auto found = registry.files.find(name);
  if (found == registry.files.end()) return {};
  return found->second;
}

void EmbeddedFiles::Register(std::string_view name, std::string_view content) {
  Registry& registry = Files();
  std::lock_guard lock(registry.mutex);
  registry.files.insert_or_assign(std::string(name), content);
}

}  // namespace platform::json
