#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/rx/NotifyingObject.h"
#include "platform/rx/ObservableList.h"
#include "platform/rx/Property.h"
#include "server/records/MainEntityRecord.h"

namespace velkaro {

// Every entity of the local database, read once, in table order.
class SimpleInfoViewModel final : public platform::rx::NotifyingObject {
 public:
  using RecordList = platform::rx::ObservableList<std::shared_ptr<const MainEntityRecord>>;

  static constexpr std::string_view IconName = "records.png";
  // Written to the debug output once every row has been read.
  static constexpr std::string_view RecordsLoadedText = "All local records are read.";

  // Reads the table on this thread; a row that cannot be read ends the reading with one line
  // on the debug output, keeping the rows before it.
  SimpleInfoViewModel();

  const std::shared_ptr<RecordList> Records = std::make_shared<RecordList>();
  platform::rx::Property<std::string> Title;
  platform::rx::Property<std::string> Icon{this, "Icon", std::string(IconName)};
};

}  // namespace velkaro
