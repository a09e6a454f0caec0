#pragma once

#include <memory>

#include "pages/EntityChartPage.h"
#include "server/records/MainEntityRecord.h"
#include "viewmodels/EntityListViewModelB.h"

namespace velkaro {

// The percent columns of one entity over the last day.
class EntityChartPage2 final
    : public EntityChartPage<EntityListViewModelB, MainEntityRecord, ChartRefresh::FromToolbar> {
 public:
  explicit EntityChartPage2(std::shared_ptr<const MainEntityRecord> item);
};

}  // namespace velkaro
