#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rx/NotifyingObject.h"
#include "platform/rx/ObservableList.h"
#include "platform/rx/Property.h"
#include "platform/rx/ReactiveCommand.h"
#include "server/records/MainEntityRecord.h"

namespace velkaro {

// Steps through the records of the list a record was opened from, with two of the user's
// rights, asked once.
class RecordPagerViewModel final : public platform::rx::NotifyingObject {
 public:
  using RecordList = platform::rx::ObservableList<std::shared_ptr<const MainEntityRecord>>;

  RecordPagerViewModel();

  // Changed only by LoadRecords.
  const std::shared_ptr<RecordList> Items = std::make_shared<RecordList>();
  platform::rx::Property<int32_t> Index{this, "Index", 0};
  platform::rx::Property<std::string> Icon;
  platform::rx::Property<bool> HasRightOne{this, "HasRightOne", false};
  platform::rx::Property<bool> HasRightTwo{this, "HasRightTwo", false};
  // Each a step that is a no-op beyond its end; neither can execute there.
  const std::shared_ptr<platform::rx::ReactiveCommand<>> PreviousCommand;
  const std::shared_ptr<platform::rx::ReactiveCommand<>> NextCommand;

  // The record at Index; none when Index is outside the list. Announces no change.
  std::shared_ptr<const MainEntityRecord> Current() const;
  // The current record's number in the value format; empty without a record or a number.
  std::string CurrentTitle() const;

  // Replaces the list and positions on the very record given (by identity, not by value); on
  // the first position without a record, and with a warning when the list does not hold it.
  void LoadRecords(std::vector<std::shared_ptr<const MainEntityRecord>> records,
                   const std::shared_ptr<const MainEntityRecord>& record);
};

}  // namespace velkaro
