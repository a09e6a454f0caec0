#include "tools/devserver/WindowData.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/TimeSpan.h"
#include "tools/devserver/FixtureRandom.h"

namespace velkaro::devserver {
namespace {

using platform::core::DateTime;
using platform::core::DateTimeKind;
using platform::core::TimeSpan;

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

double Tenths(double value) { return std::round(value * 10.0) / 10.0; }

// FNV-1a: the same on every library, unlike std::hash.
int64_t IdOf(const std::string& text) {
  uint32_t hash = 2166136261u;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

}  // namespace

double WindowData::Value(int64_t id, int channel, DateTime time) const {
  return FixtureRandom::UnitOf(seed_,
                               static_cast<uint64_t>(id) * 64 + static_cast<uint64_t>(channel),
                               static_cast<uint64_t>(time.Ticks()));
}

std::vector<TimePoint> WindowData::Points(int64_t id, int channel, DateTime from,
                                          DateTime to) const {
  std::vector<TimePoint> points;
  for (const DateTime time : Grid(from, to, TimeSpan::FromHours(1))) {
    const double value = Value(id, channel, time);
    // Every so often a bucket without a value.
    points.push_back(
        {time, value < 0.05 ? std::nullopt : std::optional(Tenths(20.0 + value * 20.0))});
  }
  return points;
}

ChartReplyF WindowData::Series(int64_t entity, DateTime from, DateTime to) const {
  return {Points(entity, 1, from, to), Points(entity, 2, from, to)};
}

RecentSeriesReply WindowData::Recent(int64_t entity, DateTime from, DateTime to) const {
  return {Points(entity, 3, from, to), Points(entity, 4, from, to), Points(entity, 5, from, to)};
}

ChartReplyB WindowData::Shares(int64_t entity, int variant, DateTime from, DateTime to) const {
  ChartReplyB reply;
  for (const DateTime time : Grid(from, to, TimeSpan::FromHours(1))) {
    std::array<double, 5> weights{};
    double total = 0;
    for (int i = 0; i < 5; ++i) {
      weights[static_cast<size_t>(i)] = 0.1 + Value(entity, 10 + variant * 5 + i, time);
      total += weights[static_cast<size_t>(i)];
    }
    MeasurementRecordA record{time};
    record.Value1 = Tenths(100.0 * weights[0] / total);
    record.Value2 = Tenths(100.0 * weights[1] / total);
    record.Value3 = Tenths(100.0 * weights[2] / total);
    record.Value4 = Tenths(100.0 * weights[3] / total);
    record.Value5 = Tenths(100.0 - record.Value1 - record.Value2 - record.Value3 - record.Value4);
    reply.Items.push_back(record);
  }
  return reply;
}

ChartReplyD WindowData::Measurements(int64_t subject, int variant, DateTime from,
                                     DateTime to) const {
  ChartReplyD reply;
  const auto value = [&](int channel, DateTime time) {
    return Tenths(10.0 + 30.0 * Value(subject, 30 + variant * 6 + channel, time));
  };
  for (const DateTime time : Grid(from, to, TimeSpan::FromHours(1))) {
    reply.Items.push_back({time, value(0, time), value(1, time), value(2, time), value(3, time),
                           value(4, time), value(5, time)});
  }
  reply.LatestResult = static_cast<int32_t>(
      FixtureRandom::Mix(seed_, static_cast<uint64_t>(subject), static_cast<uint64_t>(to.Ticks())) %
      100);
  return reply;
}

EntriesReply WindowData::Entries(int64_t id, int variant, DateTime from, DateTime to) const {
  EntriesReply reply;
  for (const DateTime time : Grid(from, to, TimeSpan::FromHours(6))) {
    if (Value(id, 50 + variant, time) < 0.5) continue;
    reply.Items.push_back({time, variant == 0 ? "Feeding" : "Inspection"});
  }
  return reply;
}

EventsReply WindowData::Statuses(int64_t entity, DateTime from, DateTime to) const {
  static constexpr const char* kStatuses[] = {"open", "closed", "acknowledged"};
  EventsReply reply;
  for (const DateTime time : Grid(from, to, TimeSpan::FromHours(6))) {
    const double value = Value(entity, 60, time);
    if (value < 0.4) continue;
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

ChartReplyA WindowData::Distribution(const std::string& kind, DateTime from, DateTime to) const {
  const int64_t id = IdOf(kind);
  ChartReplyA reply;
  for (int32_t position = 0; position < 24; ++position) {
    const DateTime at(from.Ticks() + (to.Ticks() - from.Ticks()) / 24 * position,
                      DateTimeKind::Utc);
    const auto value = [&](int channel) { return Tenths(50.0 * Value(id, 70 + channel, at)); };
    reply.Items.push_back({position, value(0), value(1), value(2), value(3), value(4), value(5)});
  }
  return reply;
}

std::vector<DataRecord07> WindowData::Window(DateTime from, DateTime to, DateTime now) const {
  const TimeSpan reach = TimeSpan::FromHours(8);
  std::vector<DataRecord07> records;
  for (const DateTime time :
       Grid(std::max(from, now - reach), std::min(to, now + reach), TimeSpan::FromMinutes(30))) {
    const int64_t slot = time.Ticks() / TimeSpan::FromMinutes(30).Ticks();
    const double value = Value(slot, 80, time);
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
