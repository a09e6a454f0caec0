#pragma once

#include <functional>
#include <memory>

#include "pages/FormattedTextPageBase.h"
#include "viewmodels/AssignEventKeyViewModel.h"
#include "viewmodels/CommandListViewModel.h"

namespace velkaro {

// Asks the user to confirm assigning the key to the entity chosen on the second search list;
// returns to a fresh command list, in place of this page and the two pages below it.
class FormattedTextPageB final : public FormattedTextPageBase {
 public:
  using ListFactory = std::function<PagePtr(std::shared_ptr<CommandListViewModel>)>;

  // The view model holds the chosen entity; makeCommandList makes the fresh command list over a
  // view model read off the main thread. Made through its shared owner, since its handlers hold
  // it weakly.
  static std::shared_ptr<FormattedTextPageB> Create(
      std::shared_ptr<AssignEventKeyViewModel> viewModel, ListFactory makeCommandList);

  const std::shared_ptr<AssignEventKeyViewModel> ViewModel;

 private:
  FormattedTextPageB(std::shared_ptr<AssignEventKeyViewModel> viewModel,
                     ListFactory makeCommandList);

  void PlaceSentence(platform::ui::Label& label) override;
  platform::async::Task<PagePtr> MakeList() override;

  const ListFactory makeCommandList_;
};

}  // namespace velkaro
