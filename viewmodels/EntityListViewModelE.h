#pragma once

#include <memory>
#include <optional>

#include "charts/LevelShareChartBuilder.h"
#include "viewmodels/SubjectLevelChartViewModel.h"

namespace velkaro {

// The level shares of one subject over the two local days before today, with its dated entries as
// markers.
class EntityListViewModelE final : public SubjectLevelChartViewModel<LevelShareChartBuilder> {
 public:
  // Loads as soon as the subject is set, here or later.
  static std::shared_ptr<EntityListViewModelE> Create(SubjectPtr subject);

 private:
  EntityListViewModelE();

  std::optional<ChartRequest<ChartReplyD>> Request() const override;
};

}  // namespace velkaro
