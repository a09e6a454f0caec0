#pragma once

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/TimeSpan.h"
#include "platform/locator/Logger.h"
#include "server/records/ChartReplyD.h"
#include "viewmodels/ChartViewModel.h"
#include "viewmodels/DayPeriodCompactViewModel.h"
#include "viewmodels/PostToChart.h"

namespace velkaro {

// Base of the two level charts of one subject: one reply kind, cached under a name and the
// subject's number, drawn by the builder's Update; a derived class says which request it makes.
template <class TBuilder>
class SubjectLevelChartViewModel
    : public ChartViewModel<ChartReplyD, DayPeriodCompactViewModel<TBuilder>> {
  using Base = ChartViewModel<ChartReplyD, DayPeriodCompactViewModel<TBuilder>>;

 public:
  std::optional<std::string> CacheKey() const override {
    const auto subject = this->Subject.Get();
    if (!subject) return std::nullopt;
    return KeyOf(*subject);
  }

 protected:
  SubjectLevelChartViewModel(std::string_view cacheName, std::string title, std::string icon,
                             ChartTexts texts, std::shared_ptr<platform::locator::Logger> log,
                             platform::core::TimeSpan period)
      : Base(std::move(title), std::move(icon), texts, std::move(log), period),
        cacheName_(cacheName) {}

  // Wires the model and loads as soon as the subject is set, here or later.
  template <class TModel>
  static std::shared_ptr<TModel> Start(std::shared_ptr<TModel> model,
                                       DayPeriodCompactViewModelCore::SubjectPtr subject) {
    model->Connect(model);
    model->LoadWhenSet(model->Subject);
    model->Subject.Set(std::move(subject));
    return model;
  }

  std::string KeyOf(const TextMappedRecord& subject) const {
    return fmt::format("{}{}{}", cacheName_, ChartCache::KeySeparator, subject.Number64);
  }

 private:
  void ClearChart() override { this->Chart()->Clear(); }

  void ShowData(const ChartReplyD& data) override {
    PostToChart(this->Chart(), [items = data.Items](TBuilder& chart) { chart.Update(items); });
  }

  const std::string_view cacheName_;
};

}  // namespace velkaro
