#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/ui/Element.h"
#include "platform/ui/Geometry.h"

namespace platform::render {

class ScreenContext;

// Which drawer draws which element kind on the screen. It starts with the platform's drawers
// of the toolkit's pages, views and cells; the app's renderers register those of the app's own
// controls. A registration for a kind replaces the earlier one in its place. An element whose
// kind has no drawer of its own is drawn by the drawer registered last for one of its base
// kinds, so a kind is registered after its bases. Main thread only.
class DrawerRegistry {
 public:
  // Draws the element, its background included, at its bounds in the window.
  using Drawer =
      std::function<void(const ScreenContext& screen, ui::Element& element, ui::Rect bounds)>;

  static DrawerRegistry& Instance();

  DrawerRegistry(const DrawerRegistry&) = delete;
  DrawerRegistry& operator=(const DrawerRegistry&) = delete;

  template <class TElement>
  void Register(std::function<void(const ScreenContext&, TElement&, ui::Rect)> drawer) {
    Add(typeid(TElement), &Matches<TElement>,
        [drawer = std::move(drawer)](const ScreenContext& screen, ui::Element& element,
                                     ui::Rect bounds) {
          drawer(screen, static_cast<TElement&>(element), bounds);
        });
  }

  // The drawer registered for exactly that kind, empty when there is none: what a drawer of a
  // derived kind calls to draw as its base does before adding its own.
  template <class TElement>
  Drawer RegisteredFor() const {
    return Registered(typeid(TElement));
  }

  // The drawer of the element's kind, null when neither it nor a base kind has one. Valid
  // until the next registration.
  const Drawer* DrawerFor(const ui::Element& element);

  // Forgets every registration of the app: the platform's drawers alone remain. For tests.
  void Reset();

 private:
  struct Entry {
    std::type_index Kind;
    bool (*Matches)(const ui::Element&);
    Drawer Draw;
  };

  DrawerRegistry();

  template <class TElement>
  static bool Matches(const ui::Element& element) {
    return dynamic_cast<const TElement*>(&element) != nullptr;
  }

  void Add(std::type_index kind, bool (*matches)(const ui::Element&), Drawer drawer);
  Drawer Registered(std::type_index kind) const;
  // The index of the entry that draws elements of the element's type.
  std::optional<std::size_t> Resolve(const ui::Element& element) const;
  void AddPlatformDrawers();

  std::vector<Entry> entries_;
  // The entry that draws each element type met so far; none for a type without a drawer.
  std::unordered_map<std::type_index, std::optional<std::size_t>> resolved_;
};

}  // namespace platform::render
