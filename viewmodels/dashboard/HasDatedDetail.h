#pragma once

#include "server/records/MainEntityRecord.h"

namespace velkaro {

// The rule of the two sorted tiles: the record's related detail is there and dated.
inline bool HasDatedDetail(const MainEntityRecord& record) {
  return record.Ref8 && record.Ref8->Optional1.has_value();
}

}  // namespace velkaro
