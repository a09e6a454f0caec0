#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/ui/Renderer.h"

namespace platform::ui {

// Which renderer draws which element type, registered once per program. A registration for a
// type replaces an earlier one (the app's renderers replace the toolkit's); an element without
// a renderer of its exact type is drawn by the most recent registration for one of its base
// types, else by the generic renderer. Each registration keeps the runtime name it was
// registered under. Main thread only.
class RendererRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Renderer>()>;

  template <class TElement, class TRenderer>
  static void Register(std::string runtimeName) {
    Add(
        typeid(TElement), &Matches<TElement>, [] { return std::make_unique<TRenderer>(); },
        std::move(runtimeName));
  }

  // The element's renderer, made on first use and kept with the element.
  static Renderer& RendererFor(VisualElement& element);
  // The runtime name of the renderer registered for the exact type, or "".
  static std::string RuntimeName(std::type_index elementType);
  // Forgets every registration; for tests.
  static void Reset();

 private:
  template <class TElement>
  static bool Matches(const VisualElement& element) {
    return dynamic_cast<const TElement*>(&element) != nullptr;
  }
  static void Add(std::type_index type, bool (*matches)(const VisualElement&), Factory factory,
                  std::string runtimeName);
};

}  // namespace platform::ui
