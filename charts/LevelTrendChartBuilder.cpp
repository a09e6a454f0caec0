/*
 * Runs the level chart with all six series and fits the value scale to the largest sixth value on
 * each update, before the date range is set and the redraw requested.
 */
#include "charts/LevelTrendChartBuilder.h"

#include <cmath>

#include "platform/ui/NamedObjects.h"
#include "resources/TextResourceSet3.h"

namespace velkaro {

using Texts = TextResourceSet3;

namespace {

constexpr double SmallestLevelTop = 17;

}  // namespace

LevelTrendChartBuilder::LevelTrendChartBuilder()
    : LevelChartBuilderBase(6, Texts::LevelTrendAxisTitle(), SmallestLevelTop,
                            Texts::DateLabelFormatB()) {
  platform::ui::RegisterNamedType<LevelTrendChartBuilder>();
}

void LevelTrendChartBuilder::Update(const std::vector<MeasurementRecordB>& records) {
  // Starting at the floor covers an empty list and small values: 17 gives 2 × ceil(8.5) = 18,
  // while 21.3 gives 22.
  double top = SmallestLevelTop;
  for (const MeasurementRecordB& record : records) {
    if (record.Value6 > top) top = record.Value6;
  }
  FillSeries(records);
  // The next even number not below the largest sixth value: at least 0-18.
  top = 2 * std::ceil(top / 2);
  ValueAxis()->SetAbsoluteMaximum(top);
  ValueAxis()->SetMaximum(top);
  UpdateRange();
  RequestRedraw();
}

}  // namespace velkaro
