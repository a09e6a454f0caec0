#include "viewmodels/SubjectOrder.h"

#include <string>

namespace velkaro {

int SubjectOrder::Compare(const TextMappedRecord& a, const TextMappedRecord& b) const {
  const bool mappedA = a.IsKnownKey();
  const bool mappedB = b.IsKnownKey();
  if (mappedA && mappedB) return a.DisplayText().compare(b.DisplayText());
  if (!mappedA && !mappedB) return numeric_.Compare(a.DisplayText(), b.DisplayText());
  return mappedA ? -1 : 1;
}

}  // namespace velkaro
