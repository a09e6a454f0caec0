#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "charts/MarkerChartBuilderBase.h"
#include "platform/async/Task.h"
#include "platform/core/Connection.h"
#include "platform/core/TimeSpan.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/Property.h"
#include "server/records/EntriesReply.h"
#include "server/records/TextMappedRecord.h"
#include "viewmodels/MarkerReplyCommands.h"

namespace velkaro {

// What DayPeriodCompactViewModel does whatever its chart: the dated entries of one subject over a
// period up to now, from the chart cache or the server, drawn as the chart's date markers.
// Nothing loads by itself: the derived view models run the commands.
class DayPeriodCompactViewModelCore : public platform::rx::NotifyingObject {
 public:
  using SubjectPtr = std::shared_ptr<const TextMappedRecord>;
  using EntriesPtr = std::shared_ptr<const EntriesReply>;
  using EntriesCommand = MarkerReplyCommands<EntriesReply>::Command;

  platform::rx::Property<SubjectPtr> Subject{this, "Subject"};
  platform::rx::Property<EntriesPtr> EntryData{this, "EntryData"};

  // None while no subject is set.
  std::optional<std::string> EntriesCacheKey() const;

  const std::shared_ptr<EntriesCommand>& RefreshEntriesCommand() const {
    return entries_->Refresh();
  }
  const std::shared_ptr<EntriesCommand>& LoadEntriesCommand() const { return entries_->Load(); }

 protected:
  DayPeriodCompactViewModelCore(platform::core::TimeSpan period,
                                std::shared_ptr<MarkerChartBuilderBase> chart);

  // Creates the commands and draws the markers whenever the entries change. Called once, by the
  // derived class's Create, with this object.
  void ConnectMarkers(const std::shared_ptr<DayPeriodCompactViewModelCore>& self);

  // What a chart view model runs before loading or refreshing its own series.
  platform::async::Task<> LoadMarkersAsync() const;
  platform::async::Task<> RefreshMarkersAsync() const;

 private:
  static platform::async::Task<> AwaitCommand(std::shared_ptr<EntriesCommand> command);

  const platform::core::TimeSpan period_;
  const std::shared_ptr<MarkerChartBuilderBase> chart_;
  std::unique_ptr<MarkerReplyCommands<EntriesReply>> entries_;
  std::vector<platform::core::Connection> connections_;
};

}  // namespace velkaro
