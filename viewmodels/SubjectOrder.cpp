/*
 * Compares two subjects for sorting, returning -1 or 1 when just one has a known key. Otherwise
 * both display texts decide, by culture or by number.
 */
#include "viewmodels/SubjectOrder.h"

#include <string>

#include "platform/collation/CultureCollator.h"

namespace velkaro {

int SubjectOrder::Compare(const TextMappedRecord& a, const TextMappedRecord& b) const {
  const bool mappedA = a.IsKnownKey();
  const bool mappedB = b.IsKnownKey();
  if (mappedA && mappedB) {
    return platform::collation::CultureCollator::Compare(a.DisplayText(), b.DisplayText());
  }
  if (!mappedA && !mappedB) return numeric_.Compare(a.DisplayText(), b.DisplayText());
  return mappedA ? -1 : 1;
}

}  // namespace velkaro
