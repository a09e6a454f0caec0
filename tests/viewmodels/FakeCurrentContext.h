#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/async/Task.h"
#include "platform/core/Event.h"
#include "platform/core/EventArgs.h"
#include "server/ICurrentContextService.h"
#include "server/records/RightsSet.h"

namespace velkaro::test {

// A current context holding the rights it is given, or none; records the rights asked for.
class FakeCurrentContext final : public ICurrentContextService {
 public:
  explicit FakeCurrentContext(std::optional<RightsSet> rights = std::nullopt);

  // Returns a copy in the order of asking, with repeated questions kept.
  std::vector<int32_t> AskedRights() const;

  platform::async::Task<bool> Ready() const override;
  // Null when there are no rights; callers share the set and can't change it.
  std::shared_ptr<const RightsSet> Current() const override { return rights_; }
  platform::core::Event<platform::core::EventArgs>& ContextChanged() override { return changed_; }
  platform::async::Task<> SetContextAsync(RightsSet context) override;
  bool HasRight(int32_t right) const override;
  bool HasFeature(int32_t feature) const override;

 private:
  std::shared_ptr<const RightsSet> rights_;
  // Mutable, like the list it guards, because HasRight is const and yet records each question.
  mutable std::mutex mutex_;
  mutable std::vector<int32_t> asked_;
  platform::core::Event<platform::core::EventArgs> changed_;
};

}  // namespace velkaro::test
