/*
 * Sets an event's parent after walking up the new parent's chain of ancestors.
 */
#include "viewmodels/EventParentLink.h"

#include <utility>

namespace velkaro {

bool EventParentLink::TryLink(EventRecord& event, std::shared_ptr<const EventRecord> parent) {
  if (!parent) return false;
  // Starts at the parent itself, so an event cannot become its own parent. With A above B above C,
  // linking A under C meets A at the third step and gives false.
  for (const EventRecord* ancestor = parent.get(); ancestor != nullptr;
       ancestor = ancestor->Related.get()) {
    if (ancestor == &event) return false;
  }
  event.Related = std::move(parent);
  return true;
}

}  // namespace velkaro
