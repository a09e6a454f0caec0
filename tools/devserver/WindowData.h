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
#include "tools/devserver/SiteHistory.h"

namespace velkaro::devserver {

// The replies made for any time window, shaped as a monitoring site's: measured series with a
// daily rhythm, a slow drift and small noise on a grid of whole hours (coarser for long windows,
// at most MaxPoints), columns per hour or per week, and a few events a week. Each value depends
// only on the seed, the id and its time, so overlapping windows agree; every reply covers only
// the part of its window inside the site's history (now is the server's clock).
class WindowData {
 public:
  static constexpr int MaxPoints = 500;

  WindowData(uint64_t seed, platform::core::DateTime reference)
      : seed_(seed), history_(reference) {}

  const SiteHistory& History() const { return history_; }

  ChartReplyF Series(int64_t entity, platform::core::DateTime from, platform::core::DateTime to,
                     platform::core::DateTime now) const;
  RecentSeriesReply Recent(int64_t entity, platform::core::DateTime from,
                           platform::core::DateTime to, platform::core::DateTime now) const;
  // variant 0: the shares of a day, a column an hour; 1: the levels of a month, a column a week.
  ChartReplyB Shares(int64_t entity, int variant, platform::core::DateTime from,
                     platform::core::DateTime to, platform::core::DateTime now) const;
  // variant 0: six levels; 1: five shares in percent and their total.
  ChartReplyD Measurements(int64_t subject, int variant, platform::core::DateTime from,
                           platform::core::DateTime to, platform::core::DateTime now) const;
  // variant 0: an entity's entries; 1: a subject's.
  EntriesReply Entries(int64_t id, int variant, platform::core::DateTime from,
                       platform::core::DateTime to, platform::core::DateTime now) const;
  EventsReply Statuses(int64_t entity, platform::core::DateTime from, platform::core::DateTime to,
                       platform::core::DateTime now) const;
  // Counts by offset around 0, in proportion to the part of the window inside the history.
  ChartReplyA Distribution(const std::string& kind, platform::core::DateTime from,
                           platform::core::DateTime to, platform::core::DateTime now) const;
  // The window records of half-hour slots in [from, to] that lie within 8 hours of now, planned
  // ones ahead of now among them.
  std::vector<DataRecord07> Window(platform::core::DateTime from, platform::core::DateTime to,
                                   platform::core::DateTime now) const;

  // How a measured value moves: its level, a daily swing, a drift over weeks and the noise of
  // one reading, rounded to so many decimals.
  struct Rhythm {
    double Level;
    double DailySwing;
    // The hour of the day (UTC) of the highest value.
    double PeakHour;
    double Drift;
    double Noise;
    int Decimals;
  };

 private:
  double Unit(int64_t id, int channel, platform::core::DateTime time) const;
  double Reading(int64_t id, int channel, const Rhythm& rhythm,
                 platform::core::DateTime time) const;
  std::vector<TimePoint> Points(int64_t id, int channel, const Rhythm& rhythm,
                                platform::core::DateTime from, platform::core::DateTime to,
                                platform::core::DateTime now) const;
  // The events of one source in the covered window: at most one in each of its slots.
  std::vector<platform::core::DateTime> EventTimes(int64_t id, int channel, int slotParity,
                                                   platform::core::DateTime from,
                                                   platform::core::DateTime to,
                                                   platform::core::DateTime now) const;

  uint64_t seed_;
  SiteHistory history_;
};

}  // namespace velkaro::devserver
