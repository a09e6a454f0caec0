#pragma once

#include <memory>
#include <optional>
#include <string>

#include "charts/LevelTrendChartBuilder.h"
#include "server/records/ChartReplyD.h"
#include "viewmodels/ChartViewModel.h"
#include "viewmodels/DayPeriodCompactViewModel.h"

namespace velkaro {

// The six levels of one subject over the last 25 days, with its dated entries as markers.
class EntityListViewModelD final
    : public ChartViewModel<ChartReplyD, DayPeriodCompactViewModel<LevelTrendChartBuilder>> {
 public:
  // Loads as soon as the subject is set, here or later.
  static std::shared_ptr<EntityListViewModelD> Create(SubjectPtr subject);

  std::optional<std::string> CacheKey() const override;

 private:
  EntityListViewModelD();

  std::optional<ChartRequest<ChartReplyD>> Request() const override;
  void ClearChart() override;
  void ShowData(const ChartReplyD& data) override;
};

}  // namespace velkaro
