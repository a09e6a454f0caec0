/*
 * Nests the policies into one action, building from the innermost outwards, so a call enters the
 * first policy, passes through the others in order and reaches the caller's action last.
 */
#include "platform/net/PolicyWrap.h"

#include "platform/core/Error.h"

namespace platform::net {

PolicyWrap::PolicyWrap(std::vector<std::shared_ptr<AsyncPolicy>> outerToInner)
    : policies_(std::move(outerToInner)) {
  if (policies_.empty()) throw core::ArgumentError("A policy wrap needs at least one policy.");
  for (const auto& policy : policies_) {
    if (!policy) throw core::ArgumentMissingError("outerToInner");
  }
}

async::Task<> PolicyWrap::ExecuteCoreAsync(Action action) {
  Action wrapped = std::move(action);
  for (auto policy = policies_.rbegin(); policy != policies_.rend(); ++policy) {
    // With policies {a, b}, b wraps the action first and a wraps the result. next is handed on as
    // a copy, so a policy may run it more than once.
    wrapped = [inner = *policy, next = std::move(wrapped)] {
      return inner->ExecuteCoreAsync(next);
    };
  }
  return wrapped();
}

}  // namespace platform::net
