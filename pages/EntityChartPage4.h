#pragma once

#include <memory>

#include "pages/EntityChartPage.h"
#include "server/records/MainEntityRecord.h"
#include "viewmodels/EntityListViewModelF.h"

namespace velkaro {

// The two temperature series of one entity with its markers.
class EntityChartPage4 final
    : public EntityChartPage<EntityListViewModelF, MainEntityRecord, ChartRefresh::FromToolbar> {
 public:
  explicit EntityChartPage4(std::shared_ptr<const MainEntityRecord> item);
};

}  // namespace velkaro
