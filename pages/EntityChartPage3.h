#pragma once

#include <memory>

#include "pages/EntityChartPage.h"
#include "server/records/MainEntityRecord.h"
#include "viewmodels/EntityListViewModelC.h"

namespace velkaro {

// The percent columns of one entity over the last 30 days.
class EntityChartPage3 final
    : public EntityChartPage<EntityListViewModelC, MainEntityRecord, ChartRefresh::FromToolbar> {
 public:
  explicit EntityChartPage3(std::shared_ptr<const MainEntityRecord> item);
};

}  // namespace velkaro
