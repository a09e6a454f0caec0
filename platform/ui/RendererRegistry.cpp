/*
 * Finds or makes the renderer of an element from one program-wide list of registrations. The
 * list's order carries meaning: Add appends, and RendererFor searches from the end when no entry
 * has the element's exact type. A new renderer is handed to the element, so later calls return it
 * without a search.
 */
#include "platform/ui/RendererRegistry.h"

#include <algorithm>

#include "platform/async/MainThread.h"

namespace platform::ui {

namespace {

struct Registration {
  std::type_index Type;
  bool (*Matches)(const VisualElement&);
  RendererRegistry::Factory Factory;
  std::string RuntimeName;
};

std::vector<Registration>& Registrations() {
  static std::vector<Registration> registrations;
  return registrations;
}

}  // namespace

void RendererRegistry::Add(std::type_index type, bool (*matches)(const VisualElement&),
                           Factory factory, std::string runtimeName) {
  async::AssertMainThread("RendererRegistry::Register");
  auto& registrations = Registrations();
  // Erasing before appending leaves one entry per type and makes a renewed registration the most
  // recent one for derived types as well.
  std::erase_if(registrations, [type](const Registration& entry) { return entry.Type == type; });
  registrations.push_back(Registration{type, matches, std::move(factory), std::move(runtimeName)});
}

Renderer& RendererRegistry::RendererFor(VisualElement& element) {
  async::AssertMainThread("RendererRegistry::RendererFor");
  if (Renderer* existing = element.AttachedRenderer()) return *existing;
  const auto& registrations = Registrations();
  const Registration* chosen = nullptr;
  for (const Registration& entry : registrations) {
    if (entry.Type == std::type_index(typeid(element))) chosen = &entry;
  }
  for (auto entry = registrations.rbegin(); chosen == nullptr && entry != registrations.rend();
       ++entry) {
    if (entry->Matches(element)) chosen = &*entry;
  }
  std::unique_ptr<Renderer> renderer =
      chosen != nullptr ? chosen->Factory() : std::make_unique<Renderer>();
  Renderer& made = *renderer;
  // Attached before SetElement, so a RendererFor call for this element from within the
  // element-changed handling gets this renderer, not a second one.
  element.AttachRenderer(std::move(renderer));
  made.SetElement(&element);
  return made;
}

std::string RendererRegistry::RuntimeName(std::type_index elementType) {
  for (const Registration& entry : Registrations()) {
    if (entry.Type == elementType) return entry.RuntimeName;
  }
  return {};
}

void RendererRegistry::Reset() { Registrations().clear(); }

}  // namespace platform::ui
