#pragma once

#include "server/records/TextMappedRecord.h"
#include "util/NumericStringComparer.h"

namespace velkaro {

// Subjects with a mapped label first, by their label in the culture's order; the others by label
// with numbers by value.
class SubjectOrder {
 public:
  int Compare(const TextMappedRecord& a, const TextMappedRecord& b) const;

 private:
  NumericStringComparer numeric_;
};

}  // namespace velkaro
