/*
 * Pairs the HasDatedDetail count with a sorted list, here on the layout base, and publishes both
 * list properties by name.
 */
#include "viewmodels/dashboard/SortedRecordsLayoutItem.h"

#include <utility>

#include "resources/TextResourceSet3.h"
#include "viewmodels/dashboard/HasDatedDetail.h"

namespace velkaro {

// source is copied into the base, not moved, because SortedRecordList::Of still needs it
// afterwards.
SortedRecordsLayoutItem::SortedRecordsLayoutItem(std::shared_ptr<StoreJoinViewModel> source)
    : LayoutDashboardItem(source, &HasDatedDetail, &TextResourceSet3::DashboardText3, false),
      sorted_(SortedRecordList::Of(source)) {
  DefineProperty<int32_t>("ListLayout", [] { return ListLayout; });
  DefineProperty<const platform::rx::IReadOnlyObservableList<RecordPtr>*>(
      "SortedRecords", [this] { return &sorted_->Records(); });
  RecountOn(sorted_->Records());
}

}  // namespace velkaro
