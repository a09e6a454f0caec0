#pragma once

#include <memory>

#include "platform/core/Connection.h"
#include "platform/rx/DerivedList.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Unit.h"
#include "viewmodels/dashboard/StoreJoinViewModel.h"

namespace velkaro {

// Every record of the source, newest related date first (none counting as the oldest), then by
// order number; once the source's sort order changed, in the source's sort mode for good.
class SortedRecordList {
 public:
  using RecordPtr = StoreJoinViewModel::RecordPtr;

  // The source's list that the tiles share while it still goes by related date, sorting once
  // for all of them; a new one where there is none, or only one in the source's sort mode.
  static std::shared_ptr<SortedRecordList> Of(const std::shared_ptr<StoreJoinViewModel>& source);

  explicit SortedRecordList(const std::shared_ptr<StoreJoinViewModel>& source);
  SortedRecordList(const SortedRecordList&) = delete;
  SortedRecordList& operator=(const SortedRecordList&) = delete;
  ~SortedRecordList();

  const platform::rx::DerivedList<RecordPtr>& Records() const { return records_; }
  bool UseSourceOrder() const { return useSourceOrder_; }

 private:
  int Compare(const MainEntityRecord& a, const MainEntityRecord& b) const;

  const StoreJoinViewModel& source_;
  bool useSourceOrder_ = false;
  platform::rx::Subject<platform::rx::Unit> reorder_;
  platform::rx::DerivedList<RecordPtr> records_;
  platform::core::Connection sortOrderChanged_;
};

}  // namespace velkaro
