#pragma once

#include <vector>

#include "charts/LevelChartBuilderBase.h"
#include "server/records/MeasurementRecordB.h"

namespace velkaro {

// Six level series over a scale that starts at 0-17 and grows, in even steps, with the sixth
// value; dates labelled with the trend's date format.
class LevelTrendChartBuilder final : public LevelChartBuilderBase {
 public:
  LevelTrendChartBuilder();

  void Update(const std::vector<MeasurementRecordB>& records);
};

}  // namespace velkaro
