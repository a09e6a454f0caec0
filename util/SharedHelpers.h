#pragma once

#include "server/records/MainEntityRecord.h"

namespace velkaro {

// What every screen shares: the orderings of the entity lists.
class SharedHelpers {
 public:
  SharedHelpers() = delete;

  // Compares one member of the two records, negative, zero or positive; absent values first:
  //   0 OptionalNumber1, 1 Ref7 (the subject label), 2 the date of Ref8 (newest first, absent
  //   last), 3 Kind by number, 4 OptionalNumber2, 5 Date1, 6 Date6, 7 Date9, 8 Date10, 9 Date11,
  //   10 Date8. Any other mode gives 0.
  static int CompareRecords(const MainEntityRecord& a, const MainEntityRecord& b, int mode);
};

}  // namespace velkaro
