/*
 * Connects one subject's entries to chart markers. ConnectMarkers builds the load and refresh
 * commands around a request made from the current subject, and hands them EntryData; a change of
 * EntryData is posted to the main loop, where the chart takes the new markers and redraws. The two
 * async methods use these commands, so ConnectMarkers has to run before them.
 */
#include "viewmodels/DayPeriodCompactViewModelCore.h"

#include <utility>

#include "platform/async/MainLoop.h"
#include "platform/locator/Locator.h"

namespace velkaro {

using platform::async::Task;

namespace {

constexpr std::string_view SubjectEntriesKeyPrefix = "SubjectEntries";

}  // namespace

DayPeriodCompactViewModelCore::DayPeriodCompactViewModelCore(
    platform::core::TimeSpan period, std::shared_ptr<MarkerChartBuilderBase> chart)
    : period_(period), chart_(std::move(chart)) {
  DefineProperty<std::shared_ptr<MarkerChartBuilderBase>>("Chart", [this] { return chart_; });
}

std::optional<std::string> DayPeriodCompactViewModelCore::EntriesCacheKey() const {
  const SubjectPtr subject = Subject.Get();
  if (!subject) return std::nullopt;
  // Built from the same prefix, period and number as the key in ConnectMarkers; change both
  // together.
  return ChartCache::PeriodKey(SubjectEntriesKeyPrefix, period_, subject->Number64);
}

void DayPeriodCompactViewModelCore::ConnectMarkers(
    const std::shared_ptr<DayPeriodCompactViewModelCore>& self) {
  // Serves both load and refresh. The weak pointer keeps the commands, which this object owns,
  // from owning it in turn.
  auto request =
      [weak = std::weak_ptr(self)]() -> std::optional<MarkerReplyCommands<EntriesReply>::Request> {
    const auto alive = weak.lock();
    if (!alive) return std::nullopt;
    const SubjectPtr subject = alive->Subject.Get();
    if (!subject) return std::nullopt;
    // The id is copied into the call, so a later change of Subject leaves this request as it is.
    return MarkerReplyCommands<EntriesReply>::Request{
        ChartCache::PeriodKey(SubjectEntriesKeyPrefix, alive->period_, subject->Number64),
        alive->period_,
        [id = subject->Number64](std::shared_ptr<IServerApi> api, std::optional<std::string> from,
                                 std::optional<std::string> to) {
          return api->Operation25(id, std::move(from), std::move(to));
        }};
  };
  entries_ = std::make_unique<MarkerReplyCommands<EntriesReply>>(
      request, request,
      ShownKeyOf(std::weak_ptr(self), &DayPeriodCompactViewModelCore::EntriesCacheKey),
      EntryMarkerTexts,
      platform::locator::Locator::Current().GetLogger<DayPeriodCompactViewModelCore>(), EntryData);

  connections_.push_back(
      EntryData.Changes().Subscribe([chart = std::weak_ptr(chart_)](const EntriesPtr& entries) {
        platform::async::MainLoop::Instance().Post([chart, entries] {
          const auto alive = chart.lock();
          if (!alive) return;
          // A null reply is passed as no list at all, distinct from a reply with zero items.
          alive->ShowMarkers(entries ? std::optional(entries->Items) : std::nullopt);
          alive->RequestRedraw();
        });
      }));
}

Task<> DayPeriodCompactViewModelCore::LoadMarkersAsync() const {
  return AwaitCommand(entries_->Load());
}

Task<> DayPeriodCompactViewModelCore::RefreshMarkersAsync() const {
  return AwaitCommand(entries_->Refresh());
}

// Takes the pointer by value: the coroutine frame then holds the command until the await has
// finished.
Task<> DayPeriodCompactViewModelCore::AwaitCommand(std::shared_ptr<EntriesCommand> command) {
  co_await command->Execute();
}

}  // namespace velkaro
