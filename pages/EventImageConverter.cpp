/*
 * Picks an image name from the type of the value first and from its content second, so one
 * converter serves bindings to an event's kind and to its status. Whatever has no image ends as an
 * empty Value, without an error.
 */
#include "pages/EventImageConverter.h"

#include <string>
#include <string_view>

#include "pages/views/ImageNames.h"
#include "platform/core/Error.h"
#include "server/records/EventKind.h"
#include "server/records/EventRecord.h"

namespace velkaro {

using platform::core::Value;

namespace {

// The name is copied into a std::string, the type the Value then holds, not a view.
Value Image(std::string_view name) { return std::string(name); }

Value KindImage(EventKind kind) {
  switch (kind) {
    case EventKind::EntityEvent:
      return Image(ImageNames::EventKindEntity);
    case EventKind::HealthEvent:
      return Image(ImageNames::EventKindHealth);
    case EventKind::SystemEvent:
      return Image(ImageNames::EventKindSystem);
    case EventKind::NoteEvent:
      return Image(ImageNames::EventKindNote);
    // A kind added to the enum later lands here and shows no image until it gets a case.
    default:
      return {};
  }
}

// The comparison is exact: a status that differs in case or by a space counts as unknown.
Value StatusImage(const std::string& status) {
  if (status == EventRecord::StatusA) return Image(ImageNames::EventStatusAlert);
  if (status == EventRecord::StatusB) return Image(ImageNames::EventStatusStale);
  if (status == EventRecord::StatusC) return Image(ImageNames::EventStatusMissing);
  if (status == EventRecord::StatusD) return Image(ImageNames::EventStatusCurrent);
  return {};
}

}  // namespace

Value EventImageConverter::Convert(const Value& value, std::type_index, const Value&,
                                   const platform::core::Culture&) const {
  if (value.Is<EventKind>()) return KindImage(value.As<EventKind>());
  if (value.Is<std::string>()) return StatusImage(value.As<std::string>());
  return {};
}

Value EventImageConverter::ConvertBack(const Value&, std::type_index, const Value&,
                                       const platform::core::Culture&) const {
  throw platform::core::NotImplementedError();
}

}  // namespace velkaro
