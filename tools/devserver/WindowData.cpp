#include "tools/devserver/WindowData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/core/TimeSpan.h"
#include "tools/devserver/FixtureRandom.h"

namespace velkaro::devserver {
namespace {

using platform::core::DateTime;
using platform::core::DateTimeKind;
using platform::core::TimeSpan;
using Rhythm = WindowData::Rhythm;

// Measured series: a reading an hour, as the site's sensors report.
const TimeSpan kReadingStep = TimeSpan::FromHours(1);
// Now and then a sensor misses its reading: a gap in the line, not a broken chart.
constexpr double kMissingShare = 0.02;
// The drift has two slow waves, so that no two weeks look alike.
constexpr double kDriftDaysShort = 9.3;
constexpr double kDriftDaysLong = 31.7;

// Temperatures in °C that sit well inside the chart's 0 to 40 with a warm afternoon; the average
// is the same without the day's swing.
constexpr Rhythm kTemperature{18.0, 4.0, 15.0, 3.0, 0.4, 1};
constexpr Rhythm kTemperatureAverage{18.0, 0.0, 15.0, 3.0, 0.1, 1};
// The two activity series of the recent period, within its left scale of 0 to 60, most active in
// the morning; over a month the drift shows more than the day's ripple.
constexpr Rhythm kActivity{30.0, 5.0, 10.0, 7.0, 1.5, 1};
constexpr Rhythm kSecondActivity{22.0, 3.0, 12.0, 4.0, 1.0, 1};
// The scaled series, whose value v the chart draws at 80 - 60 v on its right scale of 0 to 12:
// around 3.2 there, drifting across both bands (2.85 to 3.5 and above).
constexpr Rhythm kScaled{1.28, 0.006, 16.0, 0.012, 0.002, 3};
// The six levels of a subject, the sixth the highest, below the level chart's first scale of 18.
constexpr std::array<Rhythm, 6> kLevels{{{2.5, 1.0, 6.0, 0.8, 0.3, 1},
                                         {4.5, 1.0, 9.0, 0.8, 0.3, 1},
                                         {6.5, 1.0, 12.0, 0.8, 0.3, 1},
                                         {8.5, 1.0, 15.0, 0.8, 0.3, 1},
                                         {10.5, 1.0, 18.0, 0.8, 0.3, 1},
                                         {13.0, 1.5, 14.0, 1.0, 0.3, 1}}};
// The weights of five shares: each between about a half and one and a half, so that every share
// stays above 6 %, tall enough in a stacked column for its label.
constexpr Rhythm kShareWeight{1.0, 0.35, 0.0, 0.1, 0.1, 3};
// The day view shows nine hours at a time; the month view shows all its columns at once, and a
// column a week keeps their labels apart at a phone's width.
const TimeSpan kDayColumnStep = TimeSpan::FromHours(1);
const TimeSpan kMonthColumnStep = TimeSpan::FromDays(7);

// Events: at most one every other day, the slots taken in turn by the entity's status entries and
// its entries, so that a 30-day chart's marker labels stand apart at a phone's width.
const TimeSpan kEventSlot = TimeSpan::FromDays(2);
// Four slots in five have an event: a few a week.
constexpr double kEventShare = 0.8;
// Events happen around midday, 10:00 to 14:00 UTC, so two are never less than 44 hours apart.
constexpr double kEventEarliestHour = 10.0;
constexpr double kEventHours = 4.0;
constexpr int kStatusSlots = 0;
constexpr int kEntrySlots = 1;

// The distribution's offsets either side of 0, and how wide each category spreads.
constexpr int32_t kDistributionReach = 12;
constexpr std::array<double, 5> kDistributionPeaks{2.0, 2.6, 1.6, 1.2, 2.2};
constexpr std::array<double, 5> kDistributionWidths{3.0, 4.0, 5.0, 3.5, 6.0};

// The grid points of the window: multiples of the step, which is whole units of at least
// minimum, coarse enough for at most MaxPoints.
std::vector<DateTime> Grid(DateTime from, DateTime to, TimeSpan minimum) {
  std::vector<DateTime> points;
  if (to < from) return points;
  const int64_t unit = minimum.Ticks();
  const int64_t units = (to.Ticks() - from.Ticks()) / unit + 1;
  const int64_t step =
      unit * std::max<int64_t>(1, (units + WindowData::MaxPoints - 1) / WindowData::MaxPoints);
  for (int64_t ticks = (from.Ticks() + step - 1) / step * step; ticks <= to.Ticks();
       ticks += step) {
    points.emplace_back(ticks, DateTimeKind::Utc);
  }
  return points;
}

std::vector<DateTime> Grid(const std::optional<SiteHistory::Span>& span, TimeSpan minimum) {
  if (!span) return {};
  return Grid(span->From, span->To, minimum);
}

double Rounded(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

double Tenths(double value) { return Rounded(value, 1); }

double Hours(DateTime time) {
  return static_cast<double>(time.Ticks()) / static_cast<double>(TimeSpan::TicksPerHour);
}

double Wave(double hours, double periodHours, double phase) {
  return std::sin(2.0 * std::numbers::pi * hours / periodHours + phase);
}

// FNV-1a: the same on every library, unlike std::hash.
int64_t IdOf(const std::string& text) {
  uint32_t hash = 2166136261u;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

// Five shares of 100 in proportion to the weights, in tenths, the last one making up the rest.
template <class Record>
void SetShares(Record& record, const std::array<double, 5>& weights) {
  double total = 0;
  for (const double weight : weights) total += weight;
  record.Value1 = Tenths(100.0 * weights[0] / total);
  record.Value2 = Tenths(100.0 * weights[1] / total);
  record.Value3 = Tenths(100.0 * weights[2] / total);
  record.Value4 = Tenths(100.0 * weights[3] / total);
  record.Value5 = Tenths(100.0 - record.Value1 - record.Value2 - record.Value3 - record.Value4);
}

}  // namespace

double WindowData::Unit(int64_t id, int channel, DateTime time) const {
  return FixtureRandom::UnitOf(seed_,
                               static_cast<uint64_t>(id) * 64 + static_cast<uint64_t>(channel),
                               static_cast<uint64_t>(time.Ticks()));
}

double WindowData::Reading(int64_t id, int channel, const Rhythm& rhythm, DateTime time) const {
  // The phase and the id's own offset are values at ticks 0 and 1, times no window reaches.
  const DateTime origin(0, DateTimeKind::Utc);
  const double phase = 2.0 * std::numbers::pi * Unit(id, channel, origin.AddTicks(1));
  const double hours = Hours(time);
  const double daily =
      rhythm.DailySwing *
      std::cos(2.0 * std::numbers::pi * (std::fmod(hours, 24.0) - rhythm.PeakHour) / 24.0);
  const double drift = rhythm.Drift * (0.6 * Wave(hours, 24.0 * kDriftDaysShort, phase) +
                                       0.4 * Wave(hours, 24.0 * kDriftDaysLong, 2.0 * phase) +
                                       0.5 * (Unit(id, channel, origin) - 0.5));
  const double noise = rhythm.Noise * (2.0 * Unit(id, channel, time) - 1.0);
  return Rounded(rhythm.Level + daily + drift + noise, rhythm.Decimals);
}

std::vector<TimePoint> WindowData::Points(int64_t id, int channel, const Rhythm& rhythm,
                                          DateTime from, DateTime to, DateTime now) const {
  std::vector<TimePoint> points;
  for (const DateTime time : Grid(history_.Covered(from, to, now), kReadingStep)) {
    const bool missing = Unit(id, channel, time.AddTicks(1)) < kMissingShare;
    points.push_back(
        {time, missing ? std::nullopt : std::optional(Reading(id, channel, rhythm, time))});
  }
  return points;
}

ChartReplyF WindowData::Series(int64_t entity, DateTime from, DateTime to, DateTime now) const {
  return {Points(entity, 1, kTemperature, from, to, now),
          Points(entity, 1, kTemperatureAverage, from, to, now)};
}

RecentSeriesReply WindowData::Recent(int64_t entity, DateTime from, DateTime to,
                                     DateTime now) const {
  return {Points(entity, 3, kActivity, from, to, now),
          Points(entity, 4, kSecondActivity, from, to, now),
          Points(entity, 5, kScaled, from, to, now)};
}

ChartReplyB WindowData::Shares(int64_t entity, int variant, DateTime from, DateTime to,
                               DateTime now) const {
  ChartReplyB reply;
  const TimeSpan step = variant == 0 ? kDayColumnStep : kMonthColumnStep;
  for (const DateTime time : Grid(history_.Covered(from, to, now), step)) {
    std::array<double, 5> weights{};
    for (int i = 0; i < 5; ++i) {
      Rhythm weight = kShareWeight;
      weight.PeakHour = 4.8 * i;
      weights[static_cast<size_t>(i)] = Reading(entity, 10 + variant * 5 + i, weight, time);
    }
    MeasurementRecordA record{time};
    SetShares(record, weights);
    reply.Items.push_back(record);
  }
  return reply;
}

ChartReplyD WindowData::Measurements(int64_t subject, int variant, DateTime from, DateTime to,
                                     DateTime now) const {
  ChartReplyD reply;
  const int channel = 40 + variant * 8;
  for (const DateTime time : Grid(history_.Covered(from, to, now), kReadingStep)) {
    MeasurementRecordB record{time};
    if (variant == 0) {
      const auto level = [&](size_t i) {
        return Reading(subject, channel + static_cast<int>(i), kLevels[i], time);
      };
      record = {time, level(0), level(1), level(2), level(3), level(4), level(5)};
    } else {
      std::array<double, 5> weights{};
      for (int i = 0; i < 5; ++i) {
        Rhythm weight = kShareWeight;
        weight.PeakHour = 4.8 * i;
        weights[static_cast<size_t>(i)] = Reading(subject, channel + i, weight, time);
      }
      SetShares(record, weights);
      record.Value6 = 100.0;
    }
    reply.Items.push_back(record);
  }
  reply.LatestResult = static_cast<int32_t>(
      FixtureRandom::Mix(seed_, static_cast<uint64_t>(subject), static_cast<uint64_t>(to.Ticks())) %
      100);
  return reply;
}

std::vector<DateTime> WindowData::EventTimes(int64_t id, int channel, int slotParity, DateTime from,
                                             DateTime to, DateTime now) const {
  std::vector<DateTime> times;
  const auto span = history_.Covered(from, to, now);
  if (!span) return times;
  const int64_t slot = kEventSlot.Ticks();
  for (int64_t index = span->From.Ticks() / slot; index <= span->To.Ticks() / slot; ++index) {
    if (index % 2 != slotParity) continue;
    const DateTime start(index * slot, DateTimeKind::Utc);
    if (Unit(id, channel, start) >= kEventShare) continue;
    const double hour = kEventEarliestHour + kEventHours * Unit(id, channel + 1, start);
    // To the minute, as people enter them.
    const DateTime time = start + TimeSpan::FromMinutes(std::floor(hour * 60.0));
    if (time < span->From || span->To < time) continue;
    times.push_back(time);
  }
  return times;
}

EntriesReply WindowData::Entries(int64_t id, int variant, DateTime from, DateTime to,
                                 DateTime now) const {
  EntriesReply reply;
  for (const DateTime time : EventTimes(id, 50 + variant * 2, kEntrySlots, from, to, now)) {
    reply.Items.push_back({time, variant == 0 ? "Feeding" : "Inspection"});
  }
  return reply;
}

EventsReply WindowData::Statuses(int64_t entity, DateTime from, DateTime to, DateTime now) const {
  static constexpr const char* kStatuses[] = {"open", "closed", "acknowledged"};
  EventsReply reply;
  for (const DateTime time : EventTimes(entity, 60, kStatusSlots, from, to, now)) {
    const double value = Unit(entity, 62, time);
    StatusEntryRecord entry;
    entry.Date = time;
    entry.Status = kStatuses[static_cast<int>(value * 10) % 3];
    entry.Kind = static_cast<StatusKind>(static_cast<int>(value * 100) % 4);
    entry.Text2 = "Reported";
    entry.Text3 = "Entity " + std::to_string(entity);
    reply.Items.push_back(entry);
  }
  return reply;
}

ChartReplyA WindowData::Distribution(const std::string& kind, DateTime from, DateTime to,
                                     DateTime now) const {
  ChartReplyA reply;
  const auto span = history_.Covered(from, to, now);
  if (!span) return reply;
  const int64_t length = to.Ticks() - from.Ticks();
  const double covered = length == 0 ? 1.0
                                     : static_cast<double>(span->To.Ticks() - span->From.Ticks()) /
                                           static_cast<double>(length);
  const int64_t id = IdOf(kind);
  for (int32_t position = -kDistributionReach; position <= kDistributionReach; ++position) {
    std::array<double, 5> values{};
    double total = 0;
    for (size_t i = 0; i < values.size(); ++i) {
      const double spread = kDistributionWidths[i];
      const double noise =
          0.9 + 0.2 * Unit(id, 70 + static_cast<int>(i),
                           DateTime(position + kDistributionReach + 1, DateTimeKind::Utc));
      values[i] = Tenths(covered * kDistributionPeaks[i] *
                         std::exp(-position * position / (2.0 * spread * spread)) * noise);
      total += values[i];
    }
    reply.Items.push_back(
        {position, values[0], values[1], values[2], values[3], values[4], Tenths(total)});
  }
  return reply;
}

std::vector<DataRecord07> WindowData::Window(DateTime from, DateTime to, DateTime now) const {
  const TimeSpan reach = TimeSpan::FromHours(8);
  std::vector<DataRecord07> records;
  for (const DateTime time : Grid(std::max({from, now - reach, history_.Start()}),
                                  std::min(to, now + reach), TimeSpan::FromMinutes(30))) {
    const int64_t slot = time.Ticks() / TimeSpan::FromMinutes(30).Ticks();
    const double value = Unit(slot, 80, time);
    DataRecord07 record;
    // Now and then a record the device cannot match.
    if (slot % 7 != 0) record.OptionalNumber = static_cast<int32_t>(slot % 1000000000);
    record.Ref1 = "Slot " + std::to_string(slot % 48);
    record.Optional1 = time;
    if (value > 0.5) record.Optional2 = time + TimeSpan::FromMinutes(15);
    record.Number = static_cast<int32_t>(value * 10);
    record.Ref2 = value > 0.3 ? "planned" : "done";
    records.push_back(record);
  }
  return records;
}

}  // namespace velkaro::devserver
