/*
 * Derives an entry's colour and texts from its stored fields at each call.
 */
#include "server/records/StatusEntryRecord.h"

#include "platform/core/Enum.h"
#include "server/records/StatusDisplayText.h"

namespace velkaro {

using platform::core::Color;

Color StatusEntryRecord::StatusColor() const {
  // The stored code is compared, not its capitalised display form; an entry without a status
  // matches nothing and stays white.
  if (Status == HighlightedStatus) return Color::FromRgb(255, 165, 0);
  return Color::FromRgb(255, 255, 255);
}

std::string StatusEntryRecord::StatusText() const { return StatusDisplayText(Status); }

std::optional<std::string> StatusEntryRecord::KindName() const {
  if (!Kind) return std::nullopt;
  return platform::core::EnumName(*Kind);
}

}  // namespace velkaro
