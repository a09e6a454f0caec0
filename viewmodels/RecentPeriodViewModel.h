#pragma once

#include <memory>
#include <optional>
#include <string>

#include "charts/DualAxisTrendChartBuilder.h"
#include "viewmodels/ChartViewModel.h"
#include "viewmodels/DayPeriodViewModel.h"
#include "viewmodels/RecentPeriodData.h"

namespace velkaro {

// Three series of one entity over the 30 local days up to the end of today, each averaged over
// four-hour buckets, with the entity's status entries and dated entries as markers. A failed load
// or refresh leaves the empty result in Data.
class RecentPeriodViewModel final
    : public ChartViewModel<RecentPeriodData, DayPeriodViewModel<DualAxisTrendChartBuilder>> {
 public:
  // Loads as soon as the entity is set, here or later.
  static std::shared_ptr<RecentPeriodViewModel> Create(EntityPtr entity);

  std::optional<std::string> CacheKey() const override;
  // A second key of the same form, which nothing reads.
  std::optional<std::string> SecondKey() const;

 private:
  RecentPeriodViewModel();

  std::optional<ChartRequest<RecentPeriodData>> Request() const override;
  void ClearChart() override;
  void ShowData(const RecentPeriodData& data) override;
  void OnFailed() override;
};

}  // namespace velkaro
