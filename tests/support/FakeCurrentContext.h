#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "server/ICurrentContextService.h"

namespace velkaro::testing {

// A current context that holds what the test sets; nothing is stored.
class FakeCurrentContext final : public ICurrentContextService {
 public:
  explicit FakeCurrentContext(std::shared_ptr<const RightsSet> context = nullptr)
      : context_(std::move(context)) {}

  platform::async::Task<bool> Ready() const override;
  std::shared_ptr<const RightsSet> Current() const override { return context_; }
  platform::core::Event<platform::core::EventArgs>& ContextChanged() override { return changed_; }
  platform::async::Task<> SetContextAsync(RightsSet context) override;
  bool HasRight(int32_t right) const override { return context_ && context_->HasRight(right); }
  bool HasFeature(int32_t feature) const override;

 private:
  std::shared_ptr<const RightsSet> context_;
  platform::core::Event<platform::core::EventArgs> changed_;
};

}  // namespace velkaro::testing
