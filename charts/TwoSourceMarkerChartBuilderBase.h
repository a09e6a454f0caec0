#pragma once

#include <optional>
#include <vector>

#include "charts/MarkerChartBuilderBase.h"
#include "server/records/KeyedDateRecord.h"
#include "server/records/StatusEntryRecord.h"

namespace velkaro {

// Date markers from status entries and dated entries together, each marker coloured by what it
// stands for: highlighted status entries first, then dated entries, then other status entries.
class TwoSourceMarkerChartBuilderBase : public MarkerChartBuilderBase {
 public:
  // Replaces the markers with those of both lists; absent lists add none. No redraw.
  void ShowMarkers(const std::optional<std::vector<StatusEntryRecord>>& events,
                   const std::optional<std::vector<KeyedDateRecord>>& entries);

 protected:
  TwoSourceMarkerChartBuilderBase();

  platform::core::Color MarkerColor(const std::vector<MarkerItem>& group) const override;
};

}  // namespace velkaro
