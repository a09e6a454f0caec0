#pragma once

#include <memory>

#include "pages/EntityChartPage.h"
#include "server/records/TextMappedRecord.h"
#include "viewmodels/EntityListViewModelD.h"

namespace velkaro {

// The level trend of one subject, refreshed once when the page is made.
class EntityChartPage5 final
    : public EntityChartPage<EntityListViewModelD, TextMappedRecord, ChartRefresh::OnceAtStart> {
 public:
  explicit EntityChartPage5(std::shared_ptr<const TextMappedRecord> item);
};

}  // namespace velkaro
