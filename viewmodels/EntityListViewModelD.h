#pragma once

#include <memory>
#include <optional>

#include "charts/LevelTrendChartBuilder.h"
#include "viewmodels/SubjectLevelChartViewModel.h"

namespace velkaro {

// The six levels of one subject over the last 25 days, with its dated entries as markers.
class EntityListViewModelD final : public SubjectLevelChartViewModel<LevelTrendChartBuilder> {
 public:
  // Loads as soon as the subject is set, here or later.
  static std::shared_ptr<EntityListViewModelD> Create(SubjectPtr subject);

 private:
  EntityListViewModelD();

  std::optional<ChartRequest<ChartReplyD>> Request() const override;
};

}  // namespace velkaro
