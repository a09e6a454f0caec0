#pragma once

#include <cstdint>
#include <memory>

#include "viewmodels/dashboard/DashboardItemBase.h"
#include "viewmodels/dashboard/SortedRecordList.h"

namespace velkaro {

// A dashboard tile: the records with a dated related detail, counted; beside them every record
// sorted, by related date until the source's sort order changes. Four layout numbers only.
class SortedRecordsItem final : public DashboardItemBase {
 public:
  static constexpr int32_t ListLayout = 2;

  explicit SortedRecordsItem(std::shared_ptr<StoreJoinViewModel> source);

  const platform::rx::DerivedList<RecordPtr>& SortedRecords() const { return sorted_->Records(); }
  bool UseSourceOrder() const { return sorted_->UseSourceOrder(); }

 private:
  std::shared_ptr<SortedRecordList> sorted_;
};

}  // namespace velkaro
