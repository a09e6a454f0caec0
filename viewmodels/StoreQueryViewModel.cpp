/*
 * Reads events with their related records, selects and sorts them, and publishes the outcome as a
 * new list with its count in the title. Text changes and finished synchronisations lead to the
 * load command, which enters the gate in RunFilter and does its work in ApplyFilter. The gate is
 * shared by all runs, so that a reload asked for during one can follow it. Callbacks hold the view
 * model weakly and do nothing once it is gone.
 */
#include "viewmodels/StoreQueryViewModel.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/core/DateTime.h"
#include "platform/core/Format.h"
#include "platform/core/Text.h"
#include "platform/core/TimeSpan.h"
#include "platform/locator/Locator.h"
#include "platform/rx/Map.h"
#include "platform/rx/Merge.h"
#include "platform/rx/ObserveOn.h"
#include "platform/rx/Schedulers.h"
#include "platform/rx/Skip.h"
#include "platform/sql/Column.h"
#include "platform/sql/TableQuery.h"
#include "resources/TextResourceSet3.h"
#include "server/ISyncCoordinator.h"
#include "server/database/LocalDatabase.h"
#include "server/records/DetailRecord.h"
#include "util/DictionaryHelpers.h"
#include "util/SharedHelpers.h"
#include "util/TextSearch.h"
#include "viewmodels/EventParentLink.h"
#include "viewmodels/ListTitleFormat.h"

namespace velkaro {

using platform::async::Task;
using platform::rx::Unit;

namespace {

constexpr std::string_view FilterErrorText = "The event list could not be filtered.";
constexpr std::string_view ParentLoopText =
    "An event's parent key leads back to the event; that parent is not linked.";
constexpr double RecentHours = 24.0;

// Exactly 24 hours still counts as recent: an entity event 23.5 hours old passes, one 25 hours old
// does not. An event without a time is not recent, so it stays in the list that hides recent ones.
bool IsRecentOpenEvent(const EventRecord& event) {
  if (event.Kind != EventKind::EntityEvent || !event.Date1) return false;
  const double hours =
      static_cast<double>(platform::core::DateTime::UtcNow().Ticks() - event.Date1->Ticks()) /
      static_cast<double>(platform::core::TimeSpan::TicksPerHour);
  return hours <= RecentHours;
}

// Absent times last.
bool IsNewer(const EventRecord& a, const EventRecord& b) {
  // The smallest tick value stands in for a missing time. Two missing times compare equal, which
  // keeps the ordering strict as the sort requires.
  const int64_t ticksA = a.Date1 ? a.Date1->Ticks() : INT64_MIN;
  const int64_t ticksB = b.Date1 ? b.Date1->Ticks() : INT64_MIN;
  return ticksA > ticksB;
}

bool Matches(const EventRecord& event, const std::string& text) {
  return ContainsText(event.Ref1, text, TextComparison::IgnoreCase) ||
         ContainsText(event.DisplayText(), text, TextComparison::IgnoreCase);
}

// Every event that matches the new text matches the old one.
bool Narrows(const std::optional<std::string>& text, const std::optional<std::string>& last) {
  // From "ab" to "abc" narrows, since a label with "abc" also has "ab"; from "abc" to "ab" does
  // not. A blank last text never narrows: its run may have left out recent events that the new
  // text must find.
  return !platform::core::IsBlank(last) && text &&
         ContainsText(text, last, TextComparison::IgnoreCase);
}

Task<> RefreshAsync(std::weak_ptr<StoreQueryViewModel> weak,
                    std::shared_ptr<ISyncCoordinator> coordinator) {
  // The error is handled inside, so the flag below is cleared after a failure as after a success,
  // and also when there is no coordinator.
  try {
    if (coordinator) co_await coordinator->SyncCommand()->Execute();
  } catch (...) {
    SharedHelpers::HandleError(std::current_exception());
  }
  if (const auto self = weak.lock()) self->IsRefreshing.Set(false);
}

}  // namespace

// The callbacks need a weak pointer, so the wiring waits until the object is owned by a shared
// pointer; strong captures in its own commands would keep it alive for good. The order matters:
// RunFilter uses the gate, and Subscribe copies the gate and its callbacks use the load command,
// so both exist before Subscribe and the first execution.
std::shared_ptr<StoreQueryViewModel> StoreQueryViewModel::Create(EventPtr parentEvent,
                                                                 SetPtr events) {
  std::shared_ptr<StoreQueryViewModel> model(
      new StoreQueryViewModel(std::move(parentEvent), std::move(events)));
  const std::weak_ptr<StoreQueryViewModel> weak = model;
  model->reloads_ = ReloadGate::Create([weak] {
    if (const auto alive = weak.lock()) alive->loadCommand_->Execute().Launch();
  });
  model->loadCommand_ = platform::rx::ReactiveCommand<>::Create(
      [weak] {
        if (const auto alive = weak.lock()) alive->RunFilter();
      },
      {.OutputScheduler = platform::rx::Schedulers::MainThread()});
  model->disposables_.Add(model->loadCommand_->Errors().Subscribe(
      [log = model->log_](std::exception_ptr error) { log->Error(error, FilterErrorText); }));
  const auto coordinator = platform::locator::Locator::Current().GetService<ISyncCoordinator>();
  model->refreshCommand_ = std::make_shared<platform::rx::Command>(
      [weak, coordinator] { return RefreshAsync(weak, coordinator); });
  model->Subscribe(weak);
  model->loadCommand_->Execute().Launch();
  return model;
}

StoreQueryViewModel::StoreQueryViewModel(EventPtr parentEvent, SetPtr events)
    : log_(platform::locator::Locator::Current().GetLogger<StoreQueryViewModel>()),
      parentEvent_(std::move(parentEvent)),
      givenEvents_(std::move(events)) {
  Title.Set(TextResourceSet3::EventListCaption().value_or(""));
  // Filled before the first filter run, so AllEvents has a set as soon as Create returns. A
  // reading error here leaves the constructor instead of going to the command's log.
  allEvents_ = givenEvents_ ? givenEvents_ : LoadEvents(LocalDatabase::Connection());
  DefineProperty<std::shared_ptr<platform::rx::ICommand>>("LoadCommand",
                                                          [this] { return loadCommand_; });
  DefineProperty<std::shared_ptr<platform::rx::ICommand>>("RefreshCommand",
                                                          [this] { return refreshCommand_; });
}

void StoreQueryViewModel::Subscribe(const std::weak_ptr<StoreQueryViewModel>& weak) {
  namespace rx = platform::rx;
  std::vector<rx::Observable<Unit>> triggers;
  // The construction runs the first filter itself; the text's current value would start a
  // second one, beside it when the view model is built off the main thread.
  triggers.push_back(SearchText.Changes() | rx::Skip(1) |
                     rx::Map([](const std::optional<std::string>&) { return Unit{}; }));
  const auto coordinator = platform::locator::Locator::Current().GetService<ISyncCoordinator>();
  if (coordinator) triggers.push_back(coordinator->SyncCompleted());
  // The synchronisation signals on a pool thread: the filter changes bound properties, so both
  // triggers come to the main thread first.
  disposables_.Add((rx::Merge(std::move(triggers)) | rx::ObserveOn(rx::Schedulers::MainThread()))
                       .Subscribe([weak](Unit) {
                         const auto alive = weak.lock();
                         if (alive && alive->loadCommand_->CanExecuteNow()) {
                           alive->loadCommand_->Execute().Launch();
                         }
                       }));
  // Without a coordinator, only changes of the text start further runs.
  if (!coordinator) return;
  // Beside a run, most of all a construction's first one on a pool thread, a reload waits for
  // its end: otherwise the run that read before the synchronisation could show its list last.
  disposables_.Add(coordinator->SyncCompleted().Subscribe(
      [reloads = reloads_](Unit) { reloads->PostRequest(); }));
}

void StoreQueryViewModel::RunFilter() {
  if (!reloads_->TryEnter()) return;
  try {
    ApplyFilter();
  } catch (...) {
    // Left on the failing path as well, so the gate learns that the run has ended; the rethrown
    // error then reaches the load command's error log.
    reloads_->Leave();
    throw;
  }
  reloads_->Leave();
}

void StoreQueryViewModel::ApplyFilter() {
  SetPtr events = givenEvents_ ? givenEvents_ : LoadEvents(LocalDatabase::Connection());
  // Read once, so the filter and the remembered text agree even if the box changes during a run on
  // another thread.
  const std::optional<std::string> text = SearchText.Get();
  const bool blank = platform::core::IsBlank(text);
  // Fresh events are filtered whole: narrowing the shown ones would keep the old data.
  std::vector<EventPtr> source;
  if (givenEvents_ && Narrows(text, lastSearchText_)) {
    source = FilteredEvents.Get()->Items();
  } else {
    source.assign(events->Events.begin(), events->Events.end());
  }
  allEvents_ = std::move(events);
  lastSearchText_ = text;
  std::vector<EventPtr> selected = Select(source, blank);
  if (!blank) {
    std::erase_if(selected, [&](const EventPtr& event) { return !Matches(*event, *text); });
  }
  auto list = std::make_shared<EventList>();
  const size_t count = selected.size();
  list->AddRange(std::move(selected));
  // Published only when filled, so a bound view does not see a partial list, and a failure before
  // this line leaves the shown one in place.
  FilteredEvents.Set(std::move(list));
  Title.Set(platform::core::Format(
      TitleFormat, {TextResourceSet3::EventListCaption().value_or(""), std::to_string(count)}));
}

std::vector<StoreQueryViewModel::EventPtr> StoreQueryViewModel::Select(
    const std::vector<EventPtr>& source, bool blank) const {
  std::vector<EventPtr> selected;
  if (parentEvent_) {
    for (const EventPtr& event : source) {
      // An event without Ref2 is not taken as a child, even if the parent's own Ref1 is absent
      // too.
      if (event->Kind == EventKind::EntityEvent && event->Ref2 &&
          event->Ref2 == parentEvent_->Ref1) {
        selected.push_back(event);
      }
    }
    std::stable_sort(selected.begin(), selected.end(),
                     [](const EventPtr& a, const EventPtr& b) { return IsNewer(*a, *b); });
    return selected;
  }
  for (const EventPtr& event : source) {
    // Recent entity events are hidden only while the text is blank. With the text "door", one from
    // an hour ago passes here and is then tested by Matches.
    if (!blank || !IsRecentOpenEvent(*event)) selected.push_back(event);
  }
  std::stable_sort(selected.begin(), selected.end(), [](const EventPtr& a, const EventPtr& b) {
    // Kinds are grouped by their enumeration order; time decides only within one kind, and equal
    // times keep the order of the source.
    if (a->Kind != b->Kind) return a->Kind < b->Kind;
    return IsNewer(*a, *b);
  });
  return selected;
}

// Works in two stages: the rows are read and indexed by key, then the links are set between the
// shared objects. The records stay changeable while being linked and are handed out as a constant
// set.
StoreQueryViewModel::SetPtr StoreQueryViewModel::LoadEvents(platform::sql::Connection& connection) {
  using platform::sql::Column;
  auto set = std::make_shared<EventSet>();
  std::vector<std::shared_ptr<EventRecord>> rows;
  connection.Table<EventRecord>()
      .OrderBy(Column(&EventRecord::Ref1))
      .ForEach([&](EventRecord&& row) {
        rows.push_back(std::make_shared<EventRecord>(std::move(row)));
      });
  // This index serves two lookups below: an event's parent by Ref2 and an entity's event by Ref4.
  const auto events = ToDictionaryFirstWins(
      rows, [](const std::shared_ptr<EventRecord>& event) { return event->Ref1; });
  std::vector<std::shared_ptr<MainEntityRecord>> entityRows;
  connection.Table<MainEntityRecord>()
      .Where(Column(&MainEntityRecord::Ref4).IsNotNull())
      .OrderBy(Column(&MainEntityRecord::Ref4))
      .ForEach([&](MainEntityRecord&& row) {
        entityRows.push_back(std::make_shared<MainEntityRecord>(std::move(row)));
      });
  const auto entities = ToDictionaryFirstWins(
      entityRows, [](const std::shared_ptr<MainEntityRecord>& entity) { return entity->Ref4; });
  std::vector<std::shared_ptr<DetailRecord>> detailRows;
  connection.Table<DetailRecord>().ForEach([&](DetailRecord&& row) {
    detailRows.push_back(std::make_shared<DetailRecord>(std::move(row)));
  });
  const auto details = ToDictionaryFirstWins(
      detailRows, [](const std::shared_ptr<DetailRecord>& detail) { return detail->Number1; });

  const auto log = platform::locator::Locator::Current().GetLogger<StoreQueryViewModel>();
  for (const auto& [key, event] : events) {
    if (!platform::core::IsBlank(event->Ref2)) {
      const auto parent = GetValueOrDefault(events, event->Ref2, nullptr);
      // Cleared before linking, so an event whose parent is not among the rows read ends up
      // without one.
      event->Related = nullptr;
      if (parent && !EventParentLink::TryLink(*event, parent)) log->Warn(ParentLoopText);
      event->RefreshStatus();
    }
    if (event->Kind == EventKind::NoteEvent) event->RefreshStatus();
    set->Events.push_back(event);
  }
  for (const auto& [key, entity] : entities) {
    // An entity without a matching detail row gets null here and still enters the set.
    entity->Ref8 = GetValueOrDefault(details, std::optional<int32_t>(entity->Number1), nullptr);
    if (!platform::core::IsBlank(entity->Ref4)) {
      // Linked in both directions, from entity to event and back. An entity whose key matches no
      // event is kept without this link.
      if (const auto event = GetValueOrDefault(events, entity->Ref4, nullptr)) {
        entity->Ref6 = event;
        event->Entity = entity;
      }
    }
    set->Entities.push_back(entity);
  }
  return set;
}

}  // namespace velkaro
