/*
 * Turns dated entries into vertical line annotations, one per distinct local time. Entries become
 * items, items are grouped by key, and each group yields one marker with a joined label. The
 * marker list mirrors what was put in the model, which is how old markers are found and removed
 * before new ones are shown. Derived builders can supply their own items and colours.
 */
#include "charts/MarkerChartBuilderBase.h"

#include <cstdint>
#include <map>
#include <string>

#include "charts/ChartPalette.h"
#include "platform/core/Format.h"
#include "platform/core/TimeSpan.h"
#include "platform/plot/DateTimeAxis.h"
#include "platform/ui/NamedObjects.h"
#include "util/ValueFormats.h"

namespace velkaro {

namespace core = platform::core;

namespace {

constexpr const char* DateSeparator = ": ";
constexpr const char* ItemSeparator = "; ";

// Markers stand one day after the date they mark.
core::DateTime GroupKey(const MarkerItem& item) { return item.Date + core::TimeSpan::FromDays(1); }

}  // namespace

MarkerChartBuilderBase::MarkerChartBuilderBase() {
  // The subject charts' view models offer their builder as this type.
  platform::ui::RegisterNamedType<MarkerChartBuilderBase>();
}

// The list must be cleared last: it holds the references needed to find the markers in the model.
void MarkerChartBuilderBase::RemoveMarkers() {
  for (const auto& marker : markers_) Model()->Annotations().Remove(marker);
  markers_.clear();
}

void MarkerChartBuilderBase::ShowMarkers(
    const std::optional<std::vector<KeyedDateRecord>>& entries) {
  std::vector<MarkerItem> items;
  AppendEntryItems(entries, items);
  ShowMarkerItems(items);
}

void MarkerChartBuilderBase::AppendEntryItems(
    const std::optional<std::vector<KeyedDateRecord>>& entries, std::vector<MarkerItem>& items) {
  // Absent entries add no items, so ShowMarkers still goes on to remove the old markers.
  if (!entries) return;
  for (const KeyedDateRecord& entry : *entries) {
    // Converted to local time before grouping, so the key and the label use the same clock. An
    // entry without a key still gets a marker, with the date alone.
    items.push_back({entry.Date.ToLocalTime(), MarkerKind::DatedText, entry.Key.value_or("")});
  }
}

void MarkerChartBuilderBase::ShowMarkerItems(const std::vector<MarkerItem>& items) {
  RemoveMarkers();
  // Groups in the order their key first occurs, each with its items in list order.
  std::vector<std::vector<MarkerItem>> groups;
  // Maps a key in ticks to an index in groups. Ticks include the time of day, so two times on one
  // day make two markers.
  std::map<int64_t, std::size_t> groupOfKey;
  for (const MarkerItem& item : items) {
    // The size is the index a new group will get; for a known key the stored index is kept. Dates
    // A, B, A give groups 0, 1, 0.
    const auto [found, added] = groupOfKey.try_emplace(GroupKey(item).Ticks(), groups.size());
    if (added) groups.emplace_back();
    groups[found->second].push_back(item);
  }
  for (const auto& group : groups) AddDateMarker(group);
  for (const auto& marker : markers_) EnsureInModel(Model()->Annotations(), marker);
}

core::Color MarkerChartBuilderBase::MarkerColor(const std::vector<MarkerItem>&) const {
  return ChartPalette::MarkerDefault();
}

// The group must not be empty; ShowMarkerItems creates one only together with its first item. The
// label shows the actual date although the line stands a day later, as in "date: first; second".
void MarkerChartBuilderBase::AddDateMarker(const std::vector<MarkerItem>& group) {
  std::string label =
      core::Format(CellDateTimeFormat, {core::Value(group.front().Date)}) + DateSeparator;
  for (std::size_t i = 0; i < group.size(); ++i) {
    if (i > 0) label += ItemSeparator;
    label += group[i].Text;
  }
  markers_.push_back(std::make_shared<DateMarkerAnnotation>(
      platform::plot::DateTimeAxis::ToDouble(GroupKey(group.front())), std::move(label),
      MarkerColor(group)));
}

}  // namespace velkaro
