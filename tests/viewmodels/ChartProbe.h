#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/async/Wait.h"
#include "platform/core/Connection.h"
#include "platform/core/Error.h"
#include "platform/rx/ICommand.h"
#include "tests/viewmodels/ChartReplies.h"
#include "viewmodels/ChartCache.h"

namespace velkaro::test {

// One chart view model as the tests of every member see it.
class ChartProbe {
 public:
  virtual ~ChartProbe() = default;

  virtual std::optional<std::string> CacheKey() const = 0;
  virtual std::shared_ptr<platform::rx::ICommand> Load() const = 0;
  virtual std::shared_ptr<platform::rx::ICommand> Refresh() const = 0;
  // Tells results apart by identity; null before the first.
  virtual const void* Data() const = 0;
  // Shows another record: another entity or subject, or member A's six months.
  virtual void ShowOther(int32_t number) = 0;
  // The points or columns of the chart's first series.
  virtual std::size_t DrawnPoints() const = 0;
  // The points of the first list of each value Data took, in order.
  virtual const std::vector<std::size_t>& DataPoints() const = 0;
  // The points of the first list of the cache entry under the key; none without one.
  virtual std::optional<std::size_t> CachedPointsAt(const std::string& key) const = 0;
  // The same under CacheKey.
  virtual std::optional<std::size_t> CachedPoints() const = 0;
  // Lets go of the view model; CachedPoints goes on reading its last key.
  virtual void Drop() = 0;
};

// The probe of a view model of class VM: show(vm, number) shows another record, points(vm) counts
// the drawn points.
template <class VM, class Show, class Points>
class ProbeOf final : public ChartProbe {
 public:
  ProbeOf(std::shared_ptr<VM> model, Show show, Points points)
      : model_(std::move(model)), show_(std::move(show)), points_(std::move(points)) {
    dataChanges_ = model_->Data.Changes().Subscribe([this](const auto& data) {
      if (data) dataPoints_.push_back(PointCount(*data));
    });
  }

  std::optional<std::string> CacheKey() const override { return model_->CacheKey(); }
  std::shared_ptr<platform::rx::ICommand> Load() const override { return model_->LoadCommand(); }
  std::shared_ptr<platform::rx::ICommand> Refresh() const override {
    return model_->RefreshCommand();
  }
  const void* Data() const override { return model_->Data.Get().get(); }
  void ShowOther(int32_t number) override { show_(*model_, number); }
  std::size_t DrawnPoints() const override { return points_(*model_); }
  const std::vector<std::size_t>& DataPoints() const override { return dataPoints_; }
  std::optional<std::size_t> CachedPointsAt(const std::string& key) const override {
    using Data = std::remove_const_t<typename VM::DataPtr::element_type>;
    try {
      return PointCount(platform::async::Wait(ChartCache::Store().Get<Data>(key)));
    } catch (const platform::core::KeyNotFoundError&) {
      return std::nullopt;
    }
  }
  std::optional<std::size_t> CachedPoints() const override {
    const auto key = model_ ? model_->CacheKey() : droppedKey_;
    if (!key) return std::nullopt;
    return CachedPointsAt(*key);
  }
  void Drop() override {
    droppedKey_ = model_->CacheKey();
    dataChanges_.Disconnect();
    model_.reset();
  }

 private:
  std::shared_ptr<VM> model_;
  std::optional<std::string> droppedKey_;
  std::vector<std::size_t> dataPoints_;
  platform::core::Connection dataChanges_;
  Show show_;
  Points points_;
};

template <class VM, class Show, class Points>
std::unique_ptr<ChartProbe> MakeProbe(std::shared_ptr<VM> model, Show show, Points points) {
  return std::make_unique<ProbeOf<VM, Show, Points>>(std::move(model), std::move(show),
                                                     std::move(points));
}

}  // namespace velkaro::test
