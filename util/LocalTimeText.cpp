/*
 * Formats an optional instant after moving it to local time; without one, the format is not used
 * at all.
 */
#include "util/LocalTimeText.h"

#include "platform/core/Format.h"
#include "platform/core/Value.h"

namespace velkaro {

std::string LocalTimeText(std::string_view format,
                          const std::optional<platform::core::DateTime>& instant) {
  if (!instant) return {};
  return platform::core::Format(format, {platform::core::Value(instant->ToLocalTime())});
}

}  // namespace velkaro
