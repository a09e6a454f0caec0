#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/Property.h"
#include "server/records/MainEntityRecord.h"
#include "viewmodels/DetailRow.h"

namespace velkaro {

// One entity as rows of captions and values, from its fields, its derived values and its
// current event. Every change of Record rebuilds the rows on the main thread.
class RecordDetailViewModel final : public platform::rx::NotifyingObject {
 public:
  using RowList = std::shared_ptr<const std::vector<DetailRow>>;

  // The tab icon of the record's detail pages.
  static constexpr std::string_view IconName = "record-detail.png";
  // Caption and value of the rows that part the groups.
  static constexpr std::string_view DetailSeparator = "—";

  RecordDetailViewModel();

  // Records compare by identity: setting the one shown again rebuilds nothing.
  platform::rx::Property<std::shared_ptr<const MainEntityRecord>> Record{this, "Record"};
  platform::rx::Property<std::string> Icon{this, "Icon", std::string(IconName)};
  platform::rx::Property<std::string> Title;
  // Replaced whole by every rebuild, so each rebuild is one change, also for equal rows.
  platform::rx::Property<RowList> Rows;

  // Builds the rows at once on this thread, then shows the record.
  void ShowRecord(std::shared_ptr<const MainEntityRecord> record);
  // Replaces Rows with those of the record; no record gives no rows.
  void BuildDetailRows(const std::shared_ptr<const MainEntityRecord>& record);

 private:
  platform::core::Connection recordChanges_;
};

}  // namespace velkaro
