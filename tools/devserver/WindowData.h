#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "server/records/ChartReplyA.h"
#include "server/records/ChartReplyB.h"
#include "server/records/ChartReplyD.h"
#include "server/records/ChartReplyF.h"
#include "server/records/DataRecord07.h"
#include "server/records/EntriesReply.h"
#include "server/records/EventsReply.h"
#include "server/records/RecentSeriesReply.h"

namespace velkaro::devserver {

// The replies made for any time window: points on a grid of whole hours (coarser for long
// windows, at most MaxPoints), each value depending only on the seed, the id and the point's
// time, so overlapping windows agree.
class WindowData {
 public:
  static constexpr int MaxPoints = 500;

  explicit WindowData(uint64_t seed) : seed_(seed) {}

  ChartReplyF Series(int64_t entity, platform::core::DateTime from,
                     platform::core::DateTime to) const;
  RecentSeriesReply Recent(int64_t entity, platform::core::DateTime from,
                           platform::core::DateTime to) const;
  // variant tells two charts of the same form apart.
  ChartReplyB Shares(int64_t entity, int variant, platform::core::DateTime from,
                     platform::core::DateTime to) const;
  ChartReplyD Measurements(int64_t subject, int variant, platform::core::DateTime from,
                           platform::core::DateTime to) const;
  EntriesReply Entries(int64_t id, int variant, platform::core::DateTime from,
                       platform::core::DateTime to) const;
  EventsReply Statuses(int64_t entity, platform::core::DateTime from,
                       platform::core::DateTime to) const;
  ChartReplyA Distribution(const std::string& kind, platform::core::DateTime from,
                           platform::core::DateTime to) const;
  // The window records of half-hour slots in [from, to] that lie within 8 hours of now.
  std::vector<DataRecord07> Window(platform::core::DateTime from, platform::core::DateTime to,
                                   platform::core::DateTime now) const;

 private:
  double Value(int64_t id, int channel, platform::core::DateTime time) const;
  std::vector<TimePoint> Points(int64_t id, int channel, platform::core::DateTime from,
                                platform::core::DateTime to) const;

  uint64_t seed_;
};

}  // namespace velkaro::devserver
