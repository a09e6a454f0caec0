/*
 * Chooses between two optional texts, trimming only for the test; fallback is returned unchecked,
 * even if absent or blank.
 */
#include "resources/TextOrFallback.h"

#include "platform/core/Text.h"

namespace velkaro {

std::optional<std::string> TextOrFallback(const std::optional<std::string>& value,
                                          const std::optional<std::string>& fallback) {
  if (!value || platform::core::Trim(*value).empty()) return fallback;
  return value;
}

}  // namespace velkaro
