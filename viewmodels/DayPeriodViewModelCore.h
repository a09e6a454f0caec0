#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "charts/TwoSourceMarkerChartBuilderBase.h"
#include "platform/async/Task.h"
#include "platform/core/Connection.h"
#include "platform/core/TimeSpan.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/Property.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/rx/Unit.h"
#include "server/records/EntriesReply.h"
#include "server/records/EventsReply.h"
#include "server/records/MainEntityRecord.h"
#include "viewmodels/MarkerReplyCommands.h"

namespace velkaro {

// What DayPeriodViewModel does whatever its chart: the status entries and the dated entries of
// one entity over a period up to now, from the chart cache or the server, drawn as the chart's
// date markers. Nothing loads by itself: the derived view models run the commands.
class DayPeriodViewModelCore : public platform::rx::NotifyingObject {
 public:
  using EntityPtr = std::shared_ptr<const MainEntityRecord>;
  using EventsPtr = std::shared_ptr<const EventsReply>;
  using EntriesPtr = std::shared_ptr<const EntriesReply>;
  using MarkersCommand = platform::rx::ReactiveCommand<platform::rx::Unit, platform::rx::Unit>;
  using EventsCommand = MarkerReplyCommands<EventsReply>::Command;
  using EntriesCommand = MarkerReplyCommands<EntriesReply>::Command;

  platform::rx::Property<EntityPtr> Entity{this, "Entity"};
  platform::rx::Property<EventsPtr> EventData{this, "EventData"};
  platform::rx::Property<EntriesPtr> EntryData{this, "EntryData"};

  // None while no entity is set.
  std::optional<std::string> EventsCacheKey() const;
  std::optional<std::string> EntriesCacheKey() const;

  // Both sources from the server, events first.
  const std::shared_ptr<MarkersCommand>& RefreshMarkersCommand() const { return refreshMarkers_; }
  const std::shared_ptr<EventsCommand>& RefreshEventsCommand() const { return events_->Refresh(); }
  const std::shared_ptr<EntriesCommand>& RefreshEntriesCommand() const {
    return entries_->Refresh();
  }
  // Both sources, each from the cache when it has them; events first.
  const std::shared_ptr<MarkersCommand>& LoadMarkersCommand() const { return loadMarkers_; }
  const std::shared_ptr<EventsCommand>& LoadEventsCommand() const { return events_->Load(); }
  const std::shared_ptr<EntriesCommand>& LoadEntriesCommand() const { return entries_->Load(); }

 protected:
  DayPeriodViewModelCore(platform::core::TimeSpan period,
                         std::shared_ptr<TwoSourceMarkerChartBuilderBase> chart);

  // Creates the commands and draws the markers whenever either source changes. Called once, by
  // the derived class's Create, with this object.
  void ConnectMarkers(const std::shared_ptr<DayPeriodViewModelCore>& self);

  // What a chart view model runs before loading or refreshing its own series.
  platform::async::Task<> LoadMarkersAsync() const;
  platform::async::Task<> RefreshMarkersAsync() const;

 private:
  static platform::async::Task<> RunInTurn(std::shared_ptr<EventsCommand> events,
                                           std::shared_ptr<EntriesCommand> entries);
  static platform::async::Task<> AwaitCommand(std::shared_ptr<MarkersCommand> command);

  const platform::core::TimeSpan period_;
  const std::shared_ptr<TwoSourceMarkerChartBuilderBase> chart_;
  std::unique_ptr<MarkerReplyCommands<EventsReply>> events_;
  std::unique_ptr<MarkerReplyCommands<EntriesReply>> entries_;
  std::shared_ptr<MarkersCommand> refreshMarkers_;
  std::shared_ptr<MarkersCommand> loadMarkers_;
  std::vector<platform::core::Connection> connections_;
};

}  // namespace velkaro
