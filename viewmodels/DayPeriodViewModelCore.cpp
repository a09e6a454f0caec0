/*
 * Brings two marker sources of one entity, events and entries, onto one chart. ConnectMarkers
 * first builds a command pair for each source, then two joint commands that run the sources in
 * turn, then the subscriptions for errors and drawing. Requests read the entity at the moment they
 * are asked for and yield nothing without one. The drawing listens to EventData and EntryData
 * together, and a change of either passes both to the chart. The async methods use the joint
 * commands, so ConnectMarkers has to run before them.
 */
#include "viewmodels/DayPeriodViewModelCore.h"

#include <utility>

#include "platform/async/MainLoop.h"
#include "platform/locator/Locator.h"
#include "platform/rx/WhenAny.h"

namespace velkaro {

using platform::async::Task;

namespace {

constexpr std::string_view EventsKeyPrefix = "EntityEvents";
constexpr std::string_view EntityEntriesKeyPrefix = "EntityEntries";

constexpr MarkerTexts EventTexts{
    .Fetch = "Fetching the status entries of the period.",
    .LoadError = "The status entries of the period could not be loaded.",
    .RefreshError = "The status entries of the period could not be refreshed."};
constexpr std::string_view LoadMarkersErrorText = "The date markers could not be loaded.";
constexpr std::string_view RefreshMarkersErrorText = "The date markers could not be refreshed.";

// Keeps a missing reply apart from an empty one: null gives no list, a reply without items gives
// an empty list.
template <class Reply>
std::optional<decltype(Reply::Items)> ItemsOf(const std::shared_ptr<const Reply>& reply) {
  if (!reply) return std::nullopt;
  return reply->Items;
}

}  // namespace

DayPeriodViewModelCore::DayPeriodViewModelCore(
    platform::core::TimeSpan period, std::shared_ptr<TwoSourceMarkerChartBuilderBase> chart)
    : period_(period), chart_(std::move(chart)) {
  DefineProperty<std::shared_ptr<TwoSourceMarkerChartBuilderBase>>("Chart",
                                                                   [this] { return chart_; });
}

std::optional<std::string> DayPeriodViewModelCore::EventsCacheKey() const {
  const EntityPtr entity = Entity.Get();
  if (!entity) return std::nullopt;
  // Has to match the key of the events request in ConnectMarkers; the prefix alone keeps it apart
  // from the entries key of the same entity and period.
  return ChartCache::PeriodKey(EventsKeyPrefix, period_, entity->Number1);
}

std::optional<std::string> DayPeriodViewModelCore::EntriesCacheKey() const {
  const EntityPtr entity = Entity.Get();
  if (!entity) return std::nullopt;
  return ChartCache::PeriodKey(EntityEntriesKeyPrefix, period_, entity->Number1);
}

void DayPeriodViewModelCore::ConnectMarkers(const std::shared_ptr<DayPeriodViewModelCore>& self) {
  const std::weak_ptr<DayPeriodViewModelCore> weak = self;
  auto log = platform::locator::Locator::Current().GetLogger<DayPeriodViewModelCore>();

  // Shared by load and refresh. It holds the model weakly, since the model owns the commands that
  // keep this lambda.
  auto events = [weak]() -> std::optional<MarkerReplyCommands<EventsReply>::Request> {
    const auto alive = weak.lock();
    if (!alive) return std::nullopt;
    const EntityPtr entity = alive->Entity.Get();
    if (!entity) return std::nullopt;
    return MarkerReplyCommands<EventsReply>::Request{
        ChartCache::PeriodKey(EventsKeyPrefix, alive->period_, entity->Number1), alive->period_,
        [number = int64_t{entity->Number1}](std::shared_ptr<IServerApi> api,
                                            std::optional<std::string> from,
                                            std::optional<std::string> to) {
          return api->Operation24(number, std::move(from), std::move(to));
        }};
  };
  // The entries belong to the entity's subject: a load needs one, a refresh asks all the same.
  auto entries =
      [weak](bool needsSubject) -> std::optional<MarkerReplyCommands<EntriesReply>::Request> {
    const auto alive = weak.lock();
    if (!alive) return std::nullopt;
    const EntityPtr entity = alive->Entity.Get();
    // Without a SubjectId, entries(true) gives no request while entries(false) still builds one;
    // without an entity both give none.
    if (!entity || (needsSubject && !entity->SubjectId)) return std::nullopt;
    // Keyed by the entity's number, not its SubjectId, so entities with different numbers have
    // separate keys even under one subject.
    return MarkerReplyCommands<EntriesReply>::Request{
        ChartCache::PeriodKey(EntityEntriesKeyPrefix, alive->period_, entity->Number1),
        alive->period_,
        [number = int64_t{entity->Number1}](std::shared_ptr<IServerApi> api,
                                            std::optional<std::string> from,
                                            std::optional<std::string> to) {
          return api->Operation23(number, std::move(from), std::move(to));
        }};
  };

  events_ = std::make_unique<MarkerReplyCommands<EventsReply>>(
      events, events, ShownKeyOf(weak, &DayPeriodViewModelCore::EventsCacheKey), EventTexts, log,
      EventData);
  entries_ = std::make_unique<MarkerReplyCommands<EntriesReply>>(
      [entries] { return entries(true); }, [entries] { return entries(false); },
      ShownKeyOf(weak, &DayPeriodViewModelCore::EntriesCacheKey), EntryMarkerTexts, log, EntryData);

  // Needs events_ and entries_ in place, as it copies their command pointers; the lambda therefore
  // does not refer to this object.
  refreshMarkers_ =
      MarkersCommand::Create([events = events_->Refresh(), entries = entries_->Refresh()] {
        return RunInTurn(events, entries);
      });
  loadMarkers_ = MarkersCommand::Create([events = events_->Load(), entries = entries_->Load()] {
    return RunInTurn(events, entries);
  });
  // A failed refresh goes on to HandleError after the log line, unlike a failed load.
  connections_.push_back(refreshMarkers_->Errors().Subscribe([log](std::exception_ptr error) {
    log->Error(error, RefreshMarkersErrorText);
    SharedHelpers::HandleError(error);
  }));
  // The chart's own load reports the failure again; this line is enough here.
  connections_.push_back(loadMarkers_->Errors().Subscribe(
      [log](std::exception_ptr error) { log->Error(error, LoadMarkersErrorText); }));

  // Both sources travel in each notification, so new events do not wipe the entries already drawn.
  // The chart is held weakly, and work still waiting in the main loop when it is destroyed does
  // nothing.
  connections_.push_back(platform::rx::WhenAny(EventData, EntryData)
                             .Subscribe([chart = std::weak_ptr(chart_)](const auto& sources) {
                               platform::async::MainLoop::Instance().Post(
                                   [chart, events = sources.first, entries = sources.second] {
                                     const auto alive = chart.lock();
                                     if (!alive) return;
                                     alive->ShowMarkers(ItemsOf(events), ItemsOf(entries));
                                     alive->RequestRedraw();
                                   });
                             }));
}

Task<> DayPeriodViewModelCore::LoadMarkersAsync() const { return AwaitCommand(loadMarkers_); }

Task<> DayPeriodViewModelCore::RefreshMarkersAsync() const { return AwaitCommand(refreshMarkers_); }

// One after the other, not at once: if awaiting the events throws, the entries are not started and
// the error leaves through the joint command.
Task<> DayPeriodViewModelCore::RunInTurn(std::shared_ptr<EventsCommand> events,
                                         std::shared_ptr<EntriesCommand> entries) {
  co_await events->Execute();
  co_await entries->Execute();
}

Task<> DayPeriodViewModelCore::AwaitCommand(std::shared_ptr<MarkersCommand> command) {
  co_await command->Execute();
}

}  // namespace velkaro
