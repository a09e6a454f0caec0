#pragma once

#include <memory>

#include "pages/TemplatedGridListPageBase.h"
#include "platform/core/Value.h"
#include "platform/ui/AbsoluteLayout.h"
#include "platform/ui/Page.h"
#include "viewmodels/AssignEventKeyViewModel.h"
#include "viewmodels/HelperPropertyViewModelB.h"

namespace velkaro {

// The search of keys on the server for the entry chosen before, whose number heads the page.
// In landscape the keypad takes the right half beside the results, otherwise it covers the lower
// half of them while shown. A tapped key opens its assignment to the entry for confirmation.
class TemplatedGridListPageB final : public TemplatedGridListPageBase<HelperPropertyViewModelB> {
 public:
  // Made through its shared owner, since its handlers hold it weakly.
  static std::shared_ptr<TemplatedGridListPageB> Create(
      std::shared_ptr<HelperPropertyViewModelB> viewModel);

  // The assignment that a tap on the item confirms: the key of the result to the entry that the
  // command list chose. None for anything but a result.
  std::shared_ptr<AssignEventKeyViewModel> ConfirmationModelFor(
      const platform::core::Value& item) const;

 protected:
  std::shared_ptr<platform::ui::Page> ConfirmationFor(
      const platform::core::Value& item) const override;
  // Places the content and the keypad for the orientation; a size seen last time changes nothing.
  void OnSizeAllocated(double width, double height) override;

 private:
  explicit TemplatedGridListPageB(std::shared_ptr<HelperPropertyViewModelB> viewModel);

  void BuildLayout();

  double lastWidth_ = -1;
  double lastHeight_ = -1;
};

}  // namespace velkaro
