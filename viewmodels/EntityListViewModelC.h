#pragma once

#include <memory>
#include <optional>
#include <string>

#include "charts/PercentColumnChartBuilderB.h"
#include "platform/rx/Property.h"
#include "server/records/ChartReplyB.h"
#include "server/records/MainEntityRecord.h"
#include "viewmodels/ChartViewModel.h"

namespace velkaro {

// The percent columns of one entity over the last 30 days.
class EntityListViewModelC final : public ChartViewModel<ChartReplyB> {
 public:
  using EntityPtr = std::shared_ptr<const MainEntityRecord>;

  // Loads as soon as the entity is set, here or later.
  static std::shared_ptr<EntityListViewModelC> Create(EntityPtr entity);

  platform::rx::Property<EntityPtr> Entity{this, "Entity"};

  const std::shared_ptr<PercentColumnChartBuilderB>& Chart() const { return chart_; }
  std::optional<std::string> CacheKey() const override;

 private:
  EntityListViewModelC();

  std::optional<ChartRequest<ChartReplyB>> Request() const override;
  void ClearChart() override;
  void ShowData(const ChartReplyB& data) override;

  const std::shared_ptr<PercentColumnChartBuilderB> chart_;
};

}  // namespace velkaro
