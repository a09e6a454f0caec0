#pragma once

#include <memory>
#include <optional>
#include <string>

#include "charts/TemperatureChartBuilder.h"
#include "server/records/ChartReplyF.h"
#include "viewmodels/ChartViewModel.h"
#include "viewmodels/DayPeriodViewModel.h"

namespace velkaro {

// The two temperature series of one entity over the last 30 days, with its status entries and
// dated entries as markers.
class EntityListViewModelF final
    : public ChartViewModel<ChartReplyF, DayPeriodViewModel<TemperatureChartBuilder>> {
 public:
  // Loads as soon as the entity is set, here or later.
  static std::shared_ptr<EntityListViewModelF> Create(EntityPtr entity);

  std::optional<std::string> CacheKey() const override;

 private:
  EntityListViewModelF();

  std::optional<ChartRequest<ChartReplyF>> Request() const override;
  void ClearChart() override;
  void ShowData(const ChartReplyF& data) override;
};

}  // namespace velkaro
