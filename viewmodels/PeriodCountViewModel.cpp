/*
 * Keeps the list of status entries in step with the record in Record. Setting a record runs two
 * paths: OnRecordChanged empties the list on the main thread when the key differs, and the load
 * command asks the server through LoadEventsAsync. The reply travels back with the key of its
 * record and reaches OnEventsLoaded through RepliesOfShownKey. Create wires these paths after
 * construction, and the subscriptions hold the model weakly, so they do not keep it alive.
 */
#include "viewmodels/PeriodCountViewModel.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"
#include "platform/locator/Locator.h"
#include "platform/rx/Filter.h"
#include "platform/rx/InvokeCommand.h"
#include "platform/rx/Merge.h"
#include "platform/rx/ObserveOn.h"
#include "platform/rx/Schedulers.h"
#include "platform/rx/Throttle.h"
#include "resources/TextResourceSet3.h"
#include "server/IServerApiClientProvider.h"
#include "util/SharedHelpers.h"
#include "viewmodels/IconNames.h"
#include "viewmodels/RequiredService.h"
#include "viewmodels/TimeWindow.h"

namespace velkaro {

using platform::async::Task;
using platform::core::DateTimeKind;

namespace {

constexpr std::string_view StatusEntriesLoadErrorText =
    "The status entries of the record could not be loaded.";
// The whole history: the server keeps nothing older.
constexpr int HistoryYears = 1000;

bool IsTrue(bool value) { return value; }
bool IsFalse(bool value) { return !value; }

}  // namespace

std::shared_ptr<PeriodCountViewModel> PeriodCountViewModel::Create() {
  namespace rx = platform::rx;
  std::shared_ptr<PeriodCountViewModel> model(new PeriodCountViewModel());
  const std::weak_ptr<PeriodCountViewModel> weak = model;
  // Made here and not in the constructor, because the weak pointer needs a shared pointer that
  // already owns the model. The log is captured by itself; with the model gone the record is null
  // and no server call is made.
  model->load_ = Command::Create([weak, log = model->log_] {
    const auto alive = weak.lock();
    return LoadEventsAsync(alive ? alive->Record.Get() : nullptr, log);
  });
  auto& connections = model->connections_;
  const rx::Observable<bool> executing = model->load_->IsExecuting();
  connections.push_back((executing | rx::Filter(IsTrue)).Subscribe([weak](bool) {
    if (const auto alive = weak.lock()) alive->IsRefreshing.Set(true);
  }));
  // Only an end that no start follows within the quiet period turns the indicator off.
  connections.push_back(
      (rx::Merge(executing | rx::Filter(IsFalse), executing | rx::Filter(IsTrue)) |
       rx::Throttle(platform::core::TimeSpan::FromMilliseconds(500)) |
       rx::ObserveOn(rx::Schedulers::MainThread()) | rx::Filter(IsFalse))
          .Subscribe([weak](bool) {
            // Starts pass the throttle too, only to displace a pending end. With an end at 0 ms
            // and a start at 200 ms whose load still runs, the start comes out at 700 ms and the
            // last filter drops it, so the indicator stays on.
            if (const auto alive = weak.lock()) alive->IsRefreshing.Set(false);
          }));
  connections.push_back(
      RepliesOfShownKey(model->load_->Results(), ShownKeyOf(weak, &PeriodCountViewModel::ShownKey))
          .Subscribe([weak](const EventsPtr& reply) {
            if (const auto alive = weak.lock()) alive->OnEventsLoaded(reply);
          }));
  connections.push_back((model->Record.Changes() | rx::ObserveOn(rx::Schedulers::MainThread()))
                            .Subscribe([weak](const RecordPtr&) {
                              if (const auto alive = weak.lock()) alive->OnRecordChanged();
                            }));
  // A null record starts no load; OnRecordChanged alone empties the list for it.
  connections.push_back((model->Record.Changes() |
                         rx::Filter([](const RecordPtr& record) { return record != nullptr; }) |
                         rx::InvokeCommandLatest(model->load_, rx::Unit{})));
  return model;
}

PeriodCountViewModel::PeriodCountViewModel()
    : log_(platform::locator::Locator::Current().GetLogger<PeriodCountViewModel>()) {
  Title.Set(TextResourceSet3::PeriodCountTitleText().value_or(""));
  Icon.Set(std::string(IconNames::Period));
  DefineProperty<std::shared_ptr<EventList>>("EventData", [this] { return eventData_; });
  DefineProperty<std::shared_ptr<platform::rx::ICommand>>("LoadCommand", [this] { return load_; });
}

void PeriodCountViewModel::ShowRecord(RecordPtr record) {
  // Off before the record is set: setting it can start a load, whose indicator would otherwise be
  // turned off again.
  IsRefreshing.Set(false);
  Record.Set(std::move(record));
}

// Two record objects with the same Number1 share a key, so swapping one for the other loads again
// but does not empty the list first.
std::optional<std::string> PeriodCountViewModel::KeyOf(const RecordPtr& record) {
  if (!record) return std::nullopt;
  return std::to_string(record->Number1);
}

std::optional<std::string> PeriodCountViewModel::ShownKey() const { return KeyOf(Record.Get()); }

Task<KeyedReply<EventsReply>> PeriodCountViewModel::LoadEventsAsync(
    RecordPtr record, std::shared_ptr<platform::locator::Logger> log) {
  KeyedReply<EventsReply> result{KeyOf(record), nullptr};
  if (!record) co_return result;
  std::exception_ptr failure;
  try {
    const auto provider = RequiredService<IServerApiClientProvider>("server client provider");
    const std::shared_ptr<IServerApi> api = co_await provider->GetClientAsync();
    const TimeWindow window = TimeWindow::YearsBack(HistoryYears);
    EventsReply reply =
        co_await api->Operation24(int64_t{record->Number1}, window.FromText(), window.ToText())
            .ResumeOffMain();
    result.Value = std::make_shared<const EventsReply>(std::move(reply));
    co_return result;
  } catch (...) {
    failure = std::current_exception();
  }
  // The result still holds the record's key and a null Value, so a failure is matched to its
  // record like any other reply.
  log->Error(failure, StatusEntriesLoadErrorText);
  SharedHelpers::HandleError(failure);
  co_return result;
}

void PeriodCountViewModel::OnRecordChanged() {
  // A change and its way back before this ran leave the list as it is.
  if (listKey_ == ShownKey()) return;
  listKey_ = ShownKey();
  eventData_->Clear();
}

void PeriodCountViewModel::OnEventsLoaded(const EventsPtr& reply) {
  // A reply may run before the posted OnRecordChanged. With the key noted here, that later call
  // sees no difference and leaves the fresh entries in place.
  listKey_ = ShownKey();
  eventData_->Clear();
  if (!reply) return;
  // A copy, because the reply is shared and const while the dates are changed below.
  std::vector<StatusEntryRecord> items = reply->Items;
  for (StatusEntryRecord& item : items) {
    if (item.Date.Kind() == DateTimeKind::Utc) item.Date = item.Date.ToLocalTime();
  }
  eventData_->AddRange(std::move(items));
}

}  // namespace velkaro
