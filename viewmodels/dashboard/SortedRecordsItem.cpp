/*
 * Sets up a tile that counts by HasDatedDetail but lists from a SortedRecordList obtained for the
 * same source.
 */
#include "viewmodels/dashboard/SortedRecordsItem.h"

#include <utility>

#include "resources/TextResourceSet3.h"
#include "viewmodels/dashboard/HasDatedDetail.h"

namespace velkaro {

SortedRecordsItem::SortedRecordsItem(std::shared_ptr<StoreJoinViewModel> source)
    : DashboardItemBase(source, &HasDatedDetail, &TextResourceSet3::DashboardText1, {1, 2, 8, 6},
                        false),
      sorted_(SortedRecordList::Of(source)) {
  DefineProperty<int32_t>("ListLayout", [] { return ListLayout; });
  DefineProperty<const platform::rx::IReadOnlyObservableList<RecordPtr>*>(
      "SortedRecords", [this] { return &sorted_->Records(); });
  // Wired in the body because the base is constructed before sorted_ exists.
  RecountOn(sorted_->Records());
}

}  // namespace velkaro
