/*
 * Picks the base's nine-column variant and registers this type; the charting itself is the base's.
 */
#include "charts/PercentColumnChartBuilder.h"

#include "platform/ui/NamedObjects.h"

namespace velkaro {

PercentColumnChartBuilder::PercentColumnChartBuilder()
    : PercentColumnChartBuilderBase(Variant::LastNine) {
  platform::ui::RegisterNamedType<PercentColumnChartBuilder>();
}

}  // namespace velkaro
