/*
 * Answers questions about rights and features from the one set held in context_, which
 * SetContextAsync replaces as a whole before it raises the change event. Without a set both
 * answers are false.
 */
#include "tests/support/FakeCurrentContext.h"

#include <algorithm>
#include <string>

#include "platform/core/Enum.h"
#include "server/records/FeatureId.h"

namespace velkaro::testing {

std::vector<int32_t> FakeCurrentContext::AskedRights() const {
  std::lock_guard lock(mutex_);
  return asked_;
}

bool FakeCurrentContext::HasRight(int32_t right) const {
  {
    std::lock_guard lock(mutex_);
    // Noted before the context is looked at, so a right asked for while no context is set is
    // listed too.
    asked_.push_back(right);
  }
  return context_ && context_->HasRight(right);
}

platform::async::Task<bool> FakeCurrentContext::Ready() const {
  return platform::async::Task<bool>::FromResult(true);
}

platform::async::Task<> FakeCurrentContext::SetContextAsync(RightsSet context) {
  context_ = std::make_shared<const RightsSet>(std::move(context));
  changed_.Raise(platform::core::EventArgs::Empty);
  return platform::async::Task<>::Completed();
}

bool FakeCurrentContext::HasFeature(int32_t feature) const {
  if (!context_ || !context_->FeatureNames) return false;
  // The set lists features by name, so the number is turned into its enum name before the search.
  const std::string name = platform::core::EnumName(static_cast<FeatureId>(feature));
  const auto& names = *context_->FeatureNames;
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace velkaro::testing
