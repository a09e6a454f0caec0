#pragma once

#include "charts/PercentColumnChartBuilderBase.h"

namespace velkaro {

// Percent columns labelled with the local date; an update shows every column.
class PercentColumnChartBuilderB final : public PercentColumnChartBuilderBase {
 public:
  PercentColumnChartBuilderB();
};

}  // namespace velkaro
