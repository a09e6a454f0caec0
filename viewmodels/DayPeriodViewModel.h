#pragma once

#include <concepts>
#include <memory>
#include <utility>

#include "charts/TwoSourceMarkerChartBuilderBase.h"
#include "platform/core/TimeSpan.h"
#include "viewmodels/DayPeriodViewModelCore.h"

namespace velkaro {

// Base of the chart view models of one entity whose chart shows its status entries and dated
// entries as date markers: creates the chart builder and gives it typed.
template <class TBuilder>
requires std::derived_from<TBuilder, TwoSourceMarkerChartBuilderBase> &&
    std::default_initializable<TBuilder>
class DayPeriodViewModel : public DayPeriodViewModelCore {
 public:
  const std::shared_ptr<TBuilder>& Chart() const { return chart_; }

 protected:
  explicit DayPeriodViewModel(platform::core::TimeSpan period)
      : DayPeriodViewModel(period, std::make_shared<TBuilder>()) {}

 private:
  DayPeriodViewModel(platform::core::TimeSpan period, std::shared_ptr<TBuilder> chart)
      : DayPeriodViewModelCore(period, chart), chart_(std::move(chart)) {}

  const std::shared_ptr<TBuilder> chart_;
};

}  // namespace velkaro
