/*
 * Finds the function that draws an element from the element's dynamic type. Registration fills an
 * ordered list of entries; a lookup tries the exact type, then the entries' match tests from the
 * newest back, and stores the result per type. Changes to the list clear the stored results,
 * because they are positions in it.
 */
#include "platform/render/DrawerRegistry.h"

#include <algorithm>

#include "platform/async/MainThread.h"
#include "platform/render/ContainerDrawers.h"
#include "platform/render/ControlDrawers.h"
#include "platform/render/ListDrawers.h"
#include "platform/render/PageDrawers.h"

namespace platform::render {

DrawerRegistry& DrawerRegistry::Instance() {
  static DrawerRegistry registry;
  return registry;
}

DrawerRegistry::DrawerRegistry() { AddPlatformDrawers(); }

void DrawerRegistry::AddPlatformDrawers() {
  RegisterPageDrawers(*this);
  RegisterContainerDrawers(*this);
  RegisterControlDrawers(*this);
  RegisterListDrawers(*this);
}

void DrawerRegistry::Add(std::type_index kind, bool (*matches)(const ui::Element&), Drawer drawer) {
  async::AssertMainThread("DrawerRegistry::Register");
  // A new entry may suit types already resolved to another drawer or to none.
  resolved_.clear();
  const auto same = std::ranges::find(entries_, kind, &Entry::Kind);
  if (same != entries_.end()) {
    // Replacing in place keeps the entry's position and with it its rank in the fallback search.
    same->Matches = matches;
    same->Draw = std::move(drawer);
    return;
  }
  entries_.push_back(Entry{kind, matches, std::move(drawer)});
}

// Gives a copy, or an empty drawer for an unregistered kind; base kinds are not searched.
DrawerRegistry::Drawer DrawerRegistry::Registered(std::type_index kind) const {
  const auto entry = std::ranges::find(entries_, kind, &Entry::Kind);
  return entry != entries_.end() ? entry->Draw : Drawer{};
}

const DrawerRegistry::Drawer* DrawerRegistry::DrawerFor(const ui::Element& element) {
  async::AssertMainThread("DrawerRegistry::DrawerFor");
  const std::type_index type(typeid(element));
  auto known = resolved_.find(type);
  // A failed search is stored as well, so it is not repeated for that type.
  if (known == resolved_.end()) known = resolved_.emplace(type, Resolve(element)).first;
  // The pointer leads into the entry list, so it must not be kept across a later registration or a
  // reset.
  return known->second ? &entries_[*known->second].Draw : nullptr;
}

std::optional<std::size_t> DrawerRegistry::Resolve(const ui::Element& element) const {
  const auto exact = std::ranges::find(entries_, std::type_index(typeid(element)), &Entry::Kind);
  if (exact != entries_.end()) return static_cast<std::size_t>(exact - entries_.begin());
  // Running backwards lets derived kinds win when they were registered after their base.
  for (std::size_t i = entries_.size(); i-- > 0;) {
    if (entries_[i].Matches(element)) return i;
  }
  return std::nullopt;
}

// Drops custom registrations and replaced drawers, then adds the platform's own in their usual
// order.
void DrawerRegistry::Reset() {
  async::AssertMainThread("DrawerRegistry::Reset");
  entries_.clear();
  resolved_.clear();
  AddPlatformDrawers();
}

}  // namespace platform::render
