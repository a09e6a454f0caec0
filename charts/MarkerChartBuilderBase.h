#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "charts/ChartBuilderBase.h"
#include "charts/DateMarkerAnnotation.h"
#include "charts/MarkerItem.h"
#include "platform/core/Color.h"
#include "server/records/KeyedDateRecord.h"

namespace velkaro {

// A builder whose chart shows dated entries as vertical markers: one marker per distinct date,
// drawn one day after it, labelled with the date and the texts of its entries.
class MarkerChartBuilderBase : public ChartBuilderBase {
 public:
  // The markers in the model, in creation order.
  const std::vector<std::shared_ptr<DateMarkerAnnotation>>& Markers() const { return markers_; }

  // Takes the markers out of the model; no redraw.
  void RemoveMarkers();
  // Replaces the markers with those of the entries; absent entries leave none. No redraw: the
  // next posted redraw shows them.
  void ShowMarkers(const std::optional<std::vector<KeyedDateRecord>>& entries);

 protected:
  MarkerChartBuilderBase();

  // One item per dated entry, at its local date.
  static void AppendEntryItems(const std::optional<std::vector<KeyedDateRecord>>& entries,
                               std::vector<MarkerItem>& items);
  // Replaces the markers with one per group of items of the same date.
  void ShowMarkerItems(const std::vector<MarkerItem>& items);
  // The colour of the marker of a group of items.
  virtual platform::core::Color MarkerColor(const std::vector<MarkerItem>& group) const;

 private:
  void AddDateMarker(const std::vector<MarkerItem>& group);

  std::vector<std::shared_ptr<DateMarkerAnnotation>> markers_;
};

}  // namespace velkaro
