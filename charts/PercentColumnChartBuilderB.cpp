/*
 * Picks the base's all-columns variant and registers this type; the charting itself is the base's.
 */
#include "charts/PercentColumnChartBuilderB.h"

#include "platform/ui/NamedObjects.h"

namespace velkaro {

PercentColumnChartBuilderB::PercentColumnChartBuilderB()
    : PercentColumnChartBuilderBase(Variant::All) {
  platform::ui::RegisterNamedType<PercentColumnChartBuilderB>();
}

}  // namespace velkaro
