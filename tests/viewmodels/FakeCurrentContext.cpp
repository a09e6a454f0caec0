/*
 * Answers rights and feature queries from one optional rights set, which is null when none was
 * given, so that every query then yields false. Readiness and context changes complete at once,
 * without any waiting.
 */
#include "tests/viewmodels/FakeCurrentContext.h"

#include <utility>

#include "platform/core/Enum.h"
#include "server/records/FeatureId.h"

namespace velkaro::test {

FakeCurrentContext::FakeCurrentContext(std::optional<RightsSet> rights)
    : rights_(rights ? std::make_shared<const RightsSet>(std::move(*rights)) : nullptr) {}

std::vector<int32_t> FakeCurrentContext::AskedRights() const {
  std::lock_guard lock(mutex_);
  return asked_;
}

platform::async::Task<bool> FakeCurrentContext::Ready() const {
  return platform::async::Task<bool>::FromResult(true);
}

platform::async::Task<> FakeCurrentContext::SetContextAsync(RightsSet context) {
  // Replaces the whole set instead of editing it, so a pointer handed out earlier keeps its old
  // content. ContextChanged isn't raised.
  rights_ = std::make_shared<const RightsSet>(std::move(context));
  return platform::async::Task<>::Completed();
}

bool FakeCurrentContext::HasRight(int32_t right) const {
  {
    std::lock_guard lock(mutex_);
    // Recorded before the answer is known, so refused rights are listed too.
    asked_.push_back(right);
  }
  return rights_ && rights_->HasRight(right);
}

bool FakeCurrentContext::HasFeature(int32_t feature) const {
  if (!rights_ || !rights_->FeatureNames) return false;
  // Features are matched by enum name, letter case included.
  const std::string name = platform::core::EnumName(static_cast<FeatureId>(feature));
  for (const std::string& enabled : *rights_->FeatureNames) {
    if (enabled == name) return true;
  }
  return false;
}

}  // namespace velkaro::test
