#pragma once

#include "charts/PercentColumnChartBuilderBase.h"

namespace velkaro {

// Percent columns labelled with the date as stored; an update shows the last nine columns.
class PercentColumnChartBuilder final : public PercentColumnChartBuilderBase {
 public:
  PercentColumnChartBuilder();
};

}  // namespace velkaro
