#pragma once

#include <vector>

#include "charts/LevelChartBuilderBase.h"
#include "server/records/MeasurementRecordB.h"

namespace velkaro {

// The first five level series on a fixed scale of 0-60; dates labelled with the share chart's
// date format.
class LevelShareChartBuilder final : public LevelChartBuilderBase {
 public:
  LevelShareChartBuilder();

  // Reads the first five values of each record.
  void Update(const std::vector<MeasurementRecordB>& records);
};

}  // namespace velkaro
