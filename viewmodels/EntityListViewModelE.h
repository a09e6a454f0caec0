#pragma once

#include <memory>
#include <optional>
#include <string>

#include "charts/LevelShareChartBuilder.h"
#include "server/records/ChartReplyD.h"
#include "viewmodels/ChartViewModel.h"
#include "viewmodels/DayPeriodCompactViewModel.h"

namespace velkaro {

// The level shares of one subject over the two local days before today, with its dated entries as
// markers.
class EntityListViewModelE final
    : public ChartViewModel<ChartReplyD, DayPeriodCompactViewModel<LevelShareChartBuilder>> {
 public:
  // Loads as soon as the subject is set, here or later.
  static std::shared_ptr<EntityListViewModelE> Create(SubjectPtr subject);

  std::optional<std::string> CacheKey() const override;

 private:
  EntityListViewModelE();

  std::optional<ChartRequest<ChartReplyD>> Request() const override;
  void ClearChart() override;
  void ShowData(const ChartReplyD& data) override;
};

}  // namespace velkaro
