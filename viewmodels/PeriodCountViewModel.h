#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/Task.h"
#include "platform/core/Connection.h"
#include "platform/locator/Logger.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/ObservableList.h"
#include "platform/rx/Property.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/rx/Unit.h"
#include "server/records/EventsReply.h"
#include "server/records/MainEntityRecord.h"
#include "server/records/StatusEntryRecord.h"
#include "viewmodels/KeyedReply.h"

namespace velkaro {

// The status entries of one entity over its whole history, loaded anew for every record set.
// The refresh indicator is on while a load runs and goes off half a second after the last one
// ended.
class PeriodCountViewModel final : public platform::rx::NotifyingObject {
 public:
  using RecordPtr = std::shared_ptr<const MainEntityRecord>;
  using EventsPtr = std::shared_ptr<const EventsReply>;
  using Command = platform::rx::ReactiveCommand<platform::rx::Unit, KeyedReply<EventsReply>>;
  using EventList = platform::rx::ObservableList<StatusEntryRecord>;

  // Main thread.
  static std::shared_ptr<PeriodCountViewModel> Create();

  // Every record set loads; one set while a load runs is loaded once it has ended. A change
  // empties the list until a reply for the new record comes.
  platform::rx::Property<RecordPtr> Record{this, "Record"};
  platform::rx::Property<std::string> Title{this, "Title"};
  platform::rx::Property<std::string> Icon{this, "Icon"};
  platform::rx::Property<bool> IsRefreshing{this, "IsRefreshing", false};

  // The entries of the last load for the record shown, in reply order, with universal dates made
  // local; empty after a failed load. Main thread.
  const std::shared_ptr<EventList>& EventData() const { return eventData_; }
  // Never fails: a failure is logged, handed to the shared error handler and gives null. Each
  // reply carries the key of the record it was asked for.
  const std::shared_ptr<Command>& LoadCommand() const { return load_; }

  // Turns the indicator off and shows the record.
  void ShowRecord(RecordPtr record);

 private:
  PeriodCountViewModel();

  static std::optional<std::string> KeyOf(const RecordPtr& record);
  std::optional<std::string> ShownKey() const;
  static platform::async::Task<KeyedReply<EventsReply>> LoadEventsAsync(
      RecordPtr record, std::shared_ptr<platform::locator::Logger> log);
  // Main thread.
  void OnRecordChanged();
  void OnEventsLoaded(const EventsPtr& reply);

  const std::shared_ptr<platform::locator::Logger> log_;
  const std::shared_ptr<EventList> eventData_ = std::make_shared<EventList>();
  // The key of the record whose entries the list holds or waits for. Main thread.
  std::optional<std::string> listKey_;
  std::shared_ptr<Command> load_;
  std::vector<platform::core::Connection> connections_;
};

}  // namespace velkaro
