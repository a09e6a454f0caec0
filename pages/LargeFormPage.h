#pragma once

#include <memory>
#include <vector>

#include "pages/SubjectChoice.h"
#include "platform/async/Task.h"
#include "platform/core/Connection.h"
#include "platform/ui/ContentPage.h"
#include "server/ICurrentContextService.h"
#include "viewmodels/LargeFormViewModel.h"

namespace velkaro {

// The notification settings form: loads the stored settings each time it comes on screen and
// saves them each time it goes, once a load has shown a stored record; its buttons open the
// platform's settings. All form logic is the view model's. Main thread.
class LargeFormPage final : public platform::ui::ContentPage {
 public:
  // No service, or one without a context, gives a form without rights.
  explicit LargeFormPage(const std::shared_ptr<ICurrentContextService>& service);

  // Where the hooks and buttons go; replacing it leaves the form bound to the first one.
  std::shared_ptr<LargeFormViewModel> ViewModel;

 protected:
  void OnAppearing() override;
  void OnDisappearing() override;

 private:
  void BuildLayout();
  void OnSettingsClicked();
  void OnChannel1Clicked();
  void OnChannel2Clicked();
  void OnChannel3Clicked();
  // A failing save is logged and told in a toast; nothing else changes.
  static platform::async::Task<> Save(std::shared_ptr<LargeFormViewModel> form);
  // The toast of a save that did not happen.
  static void ShowNotSaved();

  // The view model's subjects as rows whose switches write the subjects' flags.
  std::vector<std::shared_ptr<SubjectChoice>> subjects_;
  std::vector<platform::core::Connection> connections_;
};

}  // namespace velkaro
