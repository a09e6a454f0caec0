#pragma once

#include <memory>

#include "pages/EntityChartPage.h"
#include "server/records/TextMappedRecord.h"
#include "viewmodels/EntityListViewModelE.h"

namespace velkaro {

// The level shares of one subject, refreshed once when the page is made.
class EntityChartPage6 final
    : public EntityChartPage<EntityListViewModelE, TextMappedRecord, ChartRefresh::OnceAtStart> {
 public:
  explicit EntityChartPage6(std::shared_ptr<const TextMappedRecord> item);
};

}  // namespace velkaro
