/*
 * Holds named sets of texts for the process and builds each set's catalog on the first lookup. One
 * mutex guards the registry, including that build; the search itself runs outside it.
 */
#include "platform/i18n/ResourceSets.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/i18n/TextCatalog.h"
#include "platform/i18n/TextCulture.h"

namespace platform::i18n {

namespace {

struct Registered {
  // Not owned: the stored texts must stay valid until the catalog, which copies them, has been
  // built.
  std::span<const CultureTexts> Texts;
  std::shared_ptr<const TextCatalog> Catalog;
};

struct Registry {
  std::mutex mutex;
  // The transparent comparison lets Text search by string_view without making a string.
  std::map<std::string, Registered, std::less<>> sets;
};

Registry& Sets() {
  static Registry registry;
  return registry;
}

}  // namespace

void ResourceSets::Register(std::string name, std::span<const CultureTexts> texts) {
  Registry& registry = Sets();
  std::lock_guard lock(registry.mutex);
  registry.sets[std::move(name)] = Registered{texts, nullptr};
}

std::optional<std::string> ResourceSets::Text(std::string_view setName, std::string_view key) {
  std::shared_ptr<const TextCatalog> catalog;
  {
    Registry& registry = Sets();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.sets.find(setName);
    if (found == registry.sets.end()) return std::nullopt;
    if (!found->second.Catalog) {
      found->second.Catalog =
          std::make_shared<const TextCatalog>(std::string(setName), found->second.Texts);
    }
    // The copied pointer keeps the catalog alive after the lock is released, even if Register
    // replaces the set meanwhile.
    catalog = found->second.Catalog;
  }
  return catalog->Lookup(key, &TextCulture::Effective());
}

}  // namespace platform::i18n
