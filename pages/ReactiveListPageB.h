#pragma once

#include <memory>

#include "pages/ReactiveListPageBase.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "viewmodels/dashboard/PageLauncherViewModel.h"

namespace velkaro {

// A dashboard category: the item's title above its live entity list and a loading row below it
// while the item refreshes. Main thread.
class ReactiveListPageB final : public ReactiveListPageBase {
 public:
  // Made through its shared owner, since its handlers hold it weakly.
  static std::shared_ptr<ReactiveListPageB> Create(
      std::shared_ptr<PageLauncherViewModel> viewModel);

  const platform::ui::Label& Header() const { return *header_; }
  const platform::ui::Grid& LoadingRow() const { return *loadingRow_; }

 private:
  explicit ReactiveListPageB(std::shared_ptr<PageLauncherViewModel> viewModel);

  void BuildLayout();

  std::shared_ptr<platform::ui::Label> header_;
  std::shared_ptr<platform::ui::Grid> loadingRow_;
};

}  // namespace velkaro
