#pragma once

#include <memory>
#include <vector>

#include "platform/net/AsyncPolicy.h"

namespace platform::net {

// Policies applied one inside the other, outermost first: each execution of the outer policy
// runs the inner ones around the action.
class PolicyWrap final : public AsyncPolicy {
 public:
  explicit PolicyWrap(std::vector<std::shared_ptr<AsyncPolicy>> outerToInner);

  async::Task<> ExecuteCoreAsync(Action action) override;

 private:
  std::vector<std::shared_ptr<AsyncPolicy>> policies_;
};

}  // namespace platform::net
