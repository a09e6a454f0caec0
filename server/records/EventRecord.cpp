/*
 * Derives an event's texts from its kind and its links, and rates its age. The texts are built
 * anew on each call, whereas RefreshStatus stores its result, so Status stays as it was until the
 * next call even though time moves on.
 */
#include "server/records/EventRecord.h"

#include "platform/core/Enum.h"
#include "platform/core/Format.h"
#include "resources/TextResourceSet2.h"
#include "resources/TextResourceSet3.h"

namespace velkaro {

using platform::core::DateTime;

// The list is mutable so that a const read can create it. A copy taken before the first read
// starts without a list and creates its own.
std::vector<std::shared_ptr<EventRecord>>& EventRecord::Entries() const {
  if (!entries_) entries_ = std::make_shared<std::vector<std::shared_ptr<EventRecord>>>();
  return *entries_;
}

std::string EventRecord::KindName() const { return platform::core::EnumName(Kind); }

std::string EventRecord::DisplayText() const {
  if (Kind != EventKind::EntityEvent) return Text1.value_or("");
  // The lock keeps the entity alive while its number is read; it gives null when no entity was
  // linked or the linked one is gone.
  const std::shared_ptr<const MainEntityRecord> entity = Entity.lock();
  if (!entity) return TextResourceSet3::DashboardText12().value_or("");
  const std::string number =
      entity->OptionalNumber1 ? std::to_string(*entity->OptionalNumber1) : std::string();
  return platform::core::Format(TextResourceSet2::EventDisplayFormat().value_or(""),
                                {TextResourceSet2::EventEntityText(), number});
}

std::string EventRecord::RelatedText() const {
  if (!Related) return {};
  // value_or returns by value, so the conditional yields a temporary string, which the const
  // reference keeps alive until the return.
  const std::string& second =
      Related->Text1 && !Related->Text1->empty() ? *Related->Text1 : Related->Ref1.value_or("");
  return std::to_string(Related->Number1) + std::string(RelatedSeparator) + second;
}

std::string EventRecord::KindText() const {
  std::optional<std::string> text;
  switch (Kind) {
    case EventKind::EntityEvent:
      text = TextResourceSet2::EventKindText1();
      break;
    case EventKind::HealthEvent:
      text = TextResourceSet2::EventKindText2();
      break;
    case EventKind::SystemEvent:
      text = TextResourceSet2::EventKindText3();
      break;
    case EventKind::NoteEvent:
      text = TextResourceSet2::EventKindText4();
      break;
    default:
      break;
  }
  return text.value_or("");
}

void EventRecord::RefreshStatus() {
  const bool entityEvent = Kind == EventKind::EntityEvent;
  // Without a date the event gets the same status as an overdue one of its kind.
  if (!Date1) {
    Status = std::string(entityEvent ? StatusC : StatusB);
    return;
  }
  // Both instants are in UTC, so the local offset does not distort the hours. A date still to come
  // gives negative hours and counts as current.
  const double hours = (DateTime::UtcNow() - Date1->ToUniversalTime()).TotalHours();
  if (entityEvent) {
    // The limit itself still passes: exactly 24 hours is current, 24.5 is missing.
    Status = std::string(hours > 24.0 ? StatusC : StatusD);
  } else {
    Status = std::string(hours > 1.0 ? StatusB : StatusD);
  }
}

}  // namespace velkaro
