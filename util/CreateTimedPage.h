#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/locator/TypeNames.h"
#include "util/PageTimingHooks.h"

namespace velkaro {

// Builds a view model and its page, timing both under the page's class name: the view model's
// build is the phase time, each appearance reports the load, each disappearance the time shown,
// until the page is removed.
template <class TViewModel, class TPage>
std::shared_ptr<TPage> CreateTimedPage(
    const std::function<std::shared_ptr<TViewModel>()>& createViewModel,
    const std::function<std::shared_ptr<TPage>(std::shared_ptr<TViewModel>)>& createPage) {
  static_assert(std::is_base_of_v<platform::ui::IPageLifecycle, TPage>);
  auto hooks = std::make_shared<PageTimingHooks>(platform::locator::ClassName(typeid(TPage)));
  hooks->Timer().StartPhase();
  std::shared_ptr<TViewModel> viewModel = createViewModel();
  hooks->Timer().StopPhase();
  std::shared_ptr<TPage> page = createPage(std::move(viewModel));
  PageTimingHooks::Attach(hooks, *page);
  return page;
}

}  // namespace velkaro
