/*
 * Answers whether rights are held by turning the enum value into its name and searching the list
 * for it. The other two overloads go through that same test, and an empty span gives false.
 */
#include "server/records/RightsSet.h"

#include <algorithm>

#include "platform/core/Enum.h"

namespace velkaro {

bool RightsSet::HasRight(RightId right) const {
  if (!RightNames) return false;
  const std::string name = platform::core::EnumName(right);
  return std::find(RightNames->begin(), RightNames->end(), name) != RightNames->end();
}

bool RightsSet::HasRight(int32_t right) const { return HasRight(static_cast<RightId>(right)); }

bool RightsSet::HasAnyRight(std::span<const RightId> rights) const {
  return std::any_of(rights.begin(), rights.end(),
                     [this](RightId right) { return HasRight(right); });
}

}  // namespace velkaro
