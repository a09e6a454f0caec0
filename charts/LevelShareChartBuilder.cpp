/*
 * Configures the level chart base for five series on a fixed scale; an update fills the points
 * first, since the date range is then read from them.
 */
#include "charts/LevelShareChartBuilder.h"

#include "platform/ui/NamedObjects.h"
#include "resources/TextResourceSet3.h"

namespace velkaro {

using Texts = TextResourceSet3;

LevelShareChartBuilder::LevelShareChartBuilder()
    : LevelChartBuilderBase(5, Texts::LevelShareAxisTitle(), 60, Texts::DateLabelFormatC()) {
  platform::ui::RegisterNamedType<LevelShareChartBuilder>();
}

void LevelShareChartBuilder::Update(const std::vector<MeasurementRecordB>& records) {
  FillSeries(records);
  UpdateRange();
  RequestRedraw();
}

}  // namespace velkaro
