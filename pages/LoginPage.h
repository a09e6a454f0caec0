#pragma once

#include <cstdint>
#include <memory>

#include "platform/async/Task.h"
#include "platform/core/TimeSpan.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/Entry.h"
#include "platform/ui/Image.h"
#include "viewmodels/AsyncLoadViewModel.h"

namespace velkaro {

// The sign-in screen: user name, password and the sign-in button over the view model, and a
// hidden switch of the server environment behind ten quick taps on the logo.
class LoginPage final : public platform::ui::ContentPage {
 public:
  // Taps closer together than this count as quick.
  static constexpr platform::core::TimeSpan QuickTap{platform::core::TimeSpan::TicksPerSecond};
  static constexpr int32_t TapsToSwitch = 10;

  // Made through its shared owner, since the logo's handler outlives the tap.
  static std::shared_ptr<LoginPage> Create();

  std::shared_ptr<AsyncLoadViewModel> ViewModel = std::make_shared<AsyncLoadViewModel>();

  const std::shared_ptr<platform::ui::Image> LogoImage = std::make_shared<platform::ui::Image>();
  const std::shared_ptr<platform::ui::Entry> UserNameEntry =
      std::make_shared<platform::ui::Entry>();
  const std::shared_ptr<platform::ui::Entry> PasswordEntry =
      std::make_shared<platform::ui::Entry>();
  const std::shared_ptr<platform::ui::Button> SignInButton =
      std::make_shared<platform::ui::Button>();

  int32_t LogoTapCount() const { return logoTapCount_; }

  // Counts the tap; the tenth quick one in a row (and each quick one after it) asks to switch
  // the environment and offers the list. Errors are reported to the user, never thrown.
  platform::async::Task<> OnLogoTapped();

 protected:
  void OnAppearing() override;

 private:
  LoginPage();

  void BuildLayout();
  platform::async::Task<> SwitchEnvironment();

  platform::core::TimeSpan lastLogoTap_;
  int32_t logoTapCount_ = 0;
};

}  // namespace velkaro
