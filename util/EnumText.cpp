/*
 * Builds a table key from the kind and looks it up, falling back to the enum member's own name.
 */
#include "util/EnumText.h"

#include "platform/core/Enum.h"
#include "platform/core/Format.h"
#include "resources/TextResourceSet1.h"
#include "util/LookupText.h"

namespace velkaro {

std::string EnumText(EntityKind kind) {
  const std::string key = platform::core::Format(EnumTextKeyFormat, {kind});
  return TableText(key, TextResourceSet1::Getters()).value_or(platform::core::EnumName(kind));
}

}  // namespace velkaro
