/*
 * Turns status entries into marker items with a text and a kind, has the dated entries appended to
 * the same list, and passes that list on in one call. The kind given to an item here is what
 * MarkerColor looks at when it colours a group.
 */
#include "charts/TwoSourceMarkerChartBuilderBase.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "charts/ChartPalette.h"
#include "platform/core/Text.h"
#include "platform/ui/NamedObjects.h"

namespace velkaro {

namespace core = platform::core;

namespace {

constexpr const char* DetailSeparator = " - ";
constexpr const char* NumberOpening = " (";
constexpr const char* NumberClosing = ")";

std::string EventText(const StatusEntryRecord& event) {
  std::string text = event.StatusText();
  // IsBlank has to be true for an absent text, as it guards the dereference. A status text "Open"
  // with the detail "Door" and kind 3 reads "Open - Door (3)"; without the detail it reads "Open
  // (3)".
  if (!core::IsBlank(event.Text2)) text += DetailSeparator + *event.Text2;
  if (event.Kind) {
    text += NumberOpening +
            std::to_string(static_cast<std::underlying_type_t<StatusKind>>(*event.Kind)) +
            NumberClosing;
  }
  return text;
}

bool HasKind(const std::vector<MarkerItem>& group, MarkerKind kind) {
  return std::any_of(group.begin(), group.end(),
                     [kind](const MarkerItem& item) { return item.Kind == kind; });
}

}  // namespace

TwoSourceMarkerChartBuilderBase::TwoSourceMarkerChartBuilderBase() {
  // The entity charts' view models offer their builder as this type.
  platform::ui::RegisterNamedType<TwoSourceMarkerChartBuilderBase>();
}

void TwoSourceMarkerChartBuilderBase::ShowMarkers(
    const std::optional<std::vector<StatusEntryRecord>>& events,
    const std::optional<std::vector<KeyedDateRecord>>& entries) {
  std::vector<MarkerItem> items;
  if (events) {
    for (const StatusEntryRecord& event : *events) {
      items.push_back({event.Date.ToLocalTime(),
                       event.Status == StatusEntryRecord::HighlightedStatus
                           ? MarkerKind::HighlightedEvent
                           : MarkerKind::OtherEvent,
                       EventText(event)});
    }
  }
  AppendEntryItems(entries, items);
  ShowMarkerItems(items);
}

core::Color TwoSourceMarkerChartBuilderBase::MarkerColor(
    const std::vector<MarkerItem>& group) const {
  // A group can mix kinds, so the order of these tests is the priority: a dated text together with
  // a highlighted event takes the event's colour.
  if (HasKind(group, MarkerKind::HighlightedEvent)) return core::Color::FromRgb(70, 0, 255);
  if (HasKind(group, MarkerKind::DatedText)) return ChartPalette::MarkerDefault();
  return ChartPalette::Dark();
}

}  // namespace velkaro
