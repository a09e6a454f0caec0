#pragma once

#include <memory>

#include "pages/EntityChartPage.h"
#include "server/records/MainEntityRecord.h"
#include "viewmodels/RecentPeriodViewModel.h"

namespace velkaro {

// The recent period chart of one entity: three averaged series with the entity's markers.
class EntityChartPage1 final
    : public EntityChartPage<RecentPeriodViewModel, MainEntityRecord, ChartRefresh::FromToolbar> {
 public:
  explicit EntityChartPage1(std::shared_ptr<const MainEntityRecord> item);
};

}  // namespace velkaro
