#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "charts/DistributionChartBuilder.h"
#include "platform/rx/Property.h"
#include "server/records/ChartReplyA.h"
#include "viewmodels/ChartViewModel.h"

namespace velkaro {

// The distribution of one data kind over the last Months months.
class EntityListViewModelA final : public ChartViewModel<ChartReplyA> {
 public:
  // Starts two loads at once: one for the first value of Months, one explicit.
  static std::shared_ptr<EntityListViewModelA> Create(std::string kind, std::string title,
                                                      std::string icon);

  // Every value set starts a load of its own cache entry.
  platform::rx::Property<int32_t> Months{this, "Months", 3};

  // Sent to the server and part of the cache key.
  const std::string& Kind() const { return kind_; }
  const std::shared_ptr<DistributionChartBuilder>& Chart() const { return chart_; }
  std::optional<std::string> CacheKey() const override;

 private:
  EntityListViewModelA(std::string kind, std::string title, std::string icon);

  std::optional<ChartRequest<ChartReplyA>> Request() const override;
  void ClearChart() override;
  void ShowData(const ChartReplyA& data) override;

  const std::string kind_;
  const std::shared_ptr<DistributionChartBuilder> chart_;
};

}  // namespace velkaro
