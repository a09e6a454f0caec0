#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/locator/Logger.h"
#include "platform/rx/Command.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/ObservableList.h"
#include "platform/rx/Property.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/sql/Connection.h"
#include "server/records/EventRecord.h"
#include "viewmodels/EventSet.h"
#include "viewmodels/IconNames.h"
#include "viewmodels/ReloadGate.h"

namespace velkaro {

// The searchable list of stored events: the open children of one parent event, newest first, or
// without a parent the events that need attention (all but the entity events of the last day)
// by kind, then newest first. A search text keeps the events whose key or label contains it,
// ignoring case, of any age. Every filter run reads the tables again, unless the events were
// given; then a text that extends the previous one filters the events shown. Each finished
// synchronisation reloads, after the run that goes then. Main thread, but for the construction.
class StoreQueryViewModel final : public platform::rx::NotifyingObject {
 public:
  using EventPtr = std::shared_ptr<const EventRecord>;
  using EventList = platform::rx::ObservableList<EventPtr>;
  using SetPtr = std::shared_ptr<const EventSet>;

  // Without events the tables are read now, on the calling thread, whose errors leave here.
  // The construction touches nothing but its own state.
  static std::shared_ptr<StoreQueryViewModel> Create(EventPtr parentEvent = nullptr,
                                                     SetPtr events = nullptr);
  StoreQueryViewModel(const StoreQueryViewModel&) = delete;
  StoreQueryViewModel& operator=(const StoreQueryViewModel&) = delete;

  platform::rx::Property<std::string> Title{this, "Title", std::string()};
  platform::rx::Property<std::string> Icon{this, "Icon", std::string(IconNames::Default)};
  // A new list on every filter run.
  platform::rx::Property<std::shared_ptr<EventList>> FilteredEvents{this, "FilteredEvents",
                                                                    std::make_shared<EventList>()};
  platform::rx::Property<bool> IsRefreshing{this, "IsRefreshing", false};
  platform::rx::Property<std::optional<std::string>> SearchText{this, "SearchText", std::nullopt};

  // The events of the last filter run, for child lists.
  const SetPtr& AllEvents() const { return allEvents_; }
  // One filter run; its failure is logged and leaves the list as it was. An execution while a
  // run goes does nothing.
  const std::shared_ptr<platform::rx::ReactiveCommand<>>& LoadCommand() const {
    return loadCommand_;
  }
  // Runs a synchronisation; a failure goes to the shared error handler. Ends refreshing.
  const std::shared_ptr<platform::rx::Command>& RefreshCommand() const { return refreshCommand_; }

  // Reads the events, the entities with an event key and the details, and links them. A parent
  // key that would make an event its own ancestor is not linked.
  static SetPtr LoadEvents(platform::sql::Connection& connection);

 private:
  StoreQueryViewModel(EventPtr parentEvent, SetPtr events);

  void RunFilter();
  void ApplyFilter();
  std::vector<EventPtr> Select(const std::vector<EventPtr>& source, bool blank) const;
  void Subscribe(const std::weak_ptr<StoreQueryViewModel>& weak);

  const std::shared_ptr<platform::locator::Logger> log_;
  const EventPtr parentEvent_;
  const SetPtr givenEvents_;
  SetPtr allEvents_;
  std::optional<std::string> lastSearchText_;
  std::shared_ptr<ReloadGate> reloads_;
  std::shared_ptr<platform::rx::ReactiveCommand<>> loadCommand_;
  std::shared_ptr<platform::rx::Command> refreshCommand_;
  platform::rx::CompositeDisposable disposables_;
};

}  // namespace velkaro
