#include "util/SharedHelpers.h"

#include <optional>

#include "platform/core/Comparison.h"
#include "platform/core/DateTime.h"

namespace velkaro {

using platform::core::CompareValues;
using platform::core::DateTime;

namespace {

std::optional<DateTime> RelatedDate(const MainEntityRecord& record) {
  return record.Ref8 ? record.Ref8->Optional1 : std::nullopt;
}

}  // namespace

int SharedHelpers::CompareRecords(const MainEntityRecord& a, const MainEntityRecord& b, int mode) {
  switch (mode) {
    case 0:
      return CompareValues(a.OptionalNumber1, b.OptionalNumber1);
    case 1:
      return CompareValues(a.Ref7, b.Ref7);
    case 2:
      return -CompareValues(RelatedDate(a), RelatedDate(b));
    case 3:
      return CompareValues(a.Kind, b.Kind);
    case 4:
      return CompareValues(a.OptionalNumber2, b.OptionalNumber2);
    case 5:
      return CompareValues(a.Date1, b.Date1);
    case 6:
      return CompareValues(a.Date6, b.Date6);
    case 7:
      return CompareValues(a.Date9, b.Date9);
    case 8:
      return CompareValues(a.Date10, b.Date10);
    case 9:
      return CompareValues(a.Date11, b.Date11);
    case 10:
      return CompareValues(a.Date8, b.Date8);
    default:
      return 0;
  }
}

}  // namespace velkaro
