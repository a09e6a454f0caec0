#pragma once

#include <memory>

#include "pages/ReactiveListPageBase.h"
#include "platform/core/Connection.h"
#include "util/NumericSearchBar.h"
#include "viewmodels/dashboard/PageLauncherViewModel.h"

namespace velkaro {

// The searchable entity list: a number search bar above the list; every keystroke and the search
// button hand the bar's text to the view model, which narrows its entries. Main thread.
class ReactiveListPage final : public ReactiveListPageBase {
 public:
  static constexpr const char* FilterName = "FilterBar";
  static constexpr double FilterHeight = 40;

  // Made through its shared owner, since its handlers hold it weakly.
  static std::shared_ptr<ReactiveListPage> Create(std::shared_ptr<PageLauncherViewModel> viewModel);

  const std::shared_ptr<NumericSearchBar> FilterBar = std::make_shared<NumericSearchBar>();

 private:
  explicit ReactiveListPage(std::shared_ptr<PageLauncherViewModel> viewModel);

  void BuildLayout();
  void PassSearchText();

  platform::core::Connection textChanged_;
  platform::core::Connection searchPressed_;
};

}  // namespace velkaro
