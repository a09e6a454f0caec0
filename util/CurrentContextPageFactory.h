#pragma once

#include <memory>

#include "platform/async/Task.h"
#include "platform/locator/Locator.h"

namespace velkaro {

// Makes pages whose constructor takes the current-context service: the pages instantiate it with
// their page and the service's type, which code below them cannot name. The one instance
// resolves the service from the service locator when it is first used.
template <class TPage, class TService>
class CurrentContextPageFactory {
 public:
  static CurrentContextPageFactory& Instance() {
    static CurrentContextPageFactory instance;
    return instance;
  }

  // Complete at once.
  platform::async::Task<std::shared_ptr<TPage>> CreatePage() const {
    return platform::async::Task<std::shared_ptr<TPage>>::FromResult(
        std::make_shared<TPage>(service_));
  }

 private:
  CurrentContextPageFactory()
      : service_(platform::locator::Locator::Current().GetService<TService>()) {}

  std::shared_ptr<TService> service_;
};

}  // namespace velkaro
