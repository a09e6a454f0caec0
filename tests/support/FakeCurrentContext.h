/*
 * Shares one constant rights set with its callers and replaces it as a whole, so a caller that
 * kept an earlier result of Current() still sees the old rights.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "server/ICurrentContextService.h"

namespace velkaro::testing {

// A current context that holds what the test sets; nothing is stored.
class FakeCurrentContext final : public ICurrentContextService {
 public:
  explicit FakeCurrentContext(std::shared_ptr<const RightsSet> context = nullptr)
      : context_(std::move(context)) {}
  // Moves the given set into a new shared one; the other constructor shares the caller's set or
  // starts with none.
  explicit FakeCurrentContext(RightsSet context)
      : context_(std::make_shared<const RightsSet>(std::move(context))) {}

  // The rights HasRight was asked for, in order.
  std::vector<int32_t> AskedRights() const;

  platform::async::Task<bool> Ready() const override;
  std::shared_ptr<const RightsSet> Current() const override { return context_; }
  platform::core::Event<platform::core::EventArgs>& ContextChanged() override { return changed_; }
  platform::async::Task<> SetContextAsync(RightsSet context) override;
  bool HasRight(int32_t right) const override;
  bool HasFeature(int32_t feature) const override;

 private:
  std::shared_ptr<const RightsSet> context_;
  // Mutable like asked_, since the const HasRight adds to the list. It guards asked_, not
  // context_.
  mutable std::mutex mutex_;
  mutable std::vector<int32_t> asked_;
  platform::core::Event<platform::core::EventArgs> changed_;
};

}  // namespace velkaro::testing
