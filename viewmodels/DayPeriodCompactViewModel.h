#pragma once

#include <concepts>
#include <memory>
#include <utility>

#include "charts/MarkerChartBuilderBase.h"
#include "platform/core/TimeSpan.h"
#include "viewmodels/DayPeriodCompactViewModelCore.h"

namespace velkaro {

// Base of the chart view models of one subject whose chart shows its dated entries as date
// markers: creates the chart builder and gives it typed.
template <class TBuilder>
requires std::derived_from<TBuilder, MarkerChartBuilderBase> && std::default_initializable<TBuilder>
class DayPeriodCompactViewModel : public DayPeriodCompactViewModelCore {
 public:
  const std::shared_ptr<TBuilder>& Chart() const { return chart_; }

 protected:
  explicit DayPeriodCompactViewModel(platform::core::TimeSpan period)
      : DayPeriodCompactViewModel(period, std::make_shared<TBuilder>()) {}

 private:
  DayPeriodCompactViewModel(platform::core::TimeSpan period, std::shared_ptr<TBuilder> chart)
      : DayPeriodCompactViewModelCore(period, chart), chart_(std::move(chart)) {}

  const std::shared_ptr<TBuilder> chart_;
};

}  // namespace velkaro
