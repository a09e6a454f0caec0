/*
 * Builds the sign-in form and ties it to its view model by bindings, so that typed text, the
 * notice and the sign-in command pass between them without handlers here. Each time the page
 * appears it starts the view model's restore command. The logo takes a second path: a tap runs
 * OnLogoTapped as a detached task, which measures the gap to the tap before, and enough quick taps
 * lead to SwitchEnvironment and from there to the view model's select command. Create has to put
 * the page under a shared owner before it wires the tap, since the tap's command holds the page
 * weakly.
 */
#include "pages/LoginPage.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "pages/PageErrors.h"
#include "pages/RoleValues.h"
#include "pages/views/ImageNames.h"
#include "pages/views/LayoutValues.h"
#include "platform/async/Detach.h"
#include "platform/core/Clock.h"
#include "platform/rx/Command.h"
#include "platform/ui/Binding.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackLayout.h"
#include "resources/ShownText.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet3.h"

namespace velkaro {

namespace ui = platform::ui;
using platform::async::Task;

namespace {

// Names the tap in both places a failure can surface: the detached task and the report to the
// user.
constexpr const char* LogoTapOrigin = "LoginPage.OnLogoTapped";

// Keeps the page alive while its handler waits for the user.
Task<> Tapped(std::shared_ptr<LoginPage> page) { co_await page->OnLogoTapped(); }

}  // namespace

std::shared_ptr<LoginPage> LoginPage::Create() {
  std::shared_ptr<LoginPage> page(new LoginPage());
  page->SetBindingContext(page->ViewModel);
  page->BuildLayout();
  page->UserNameEntry->SetPlaceholder(Text(TextResourceSet1::UserNameText()));
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  // The page owns the logo the command hangs on, so the command holds the page weakly and does
  // nothing once the page has gone.
  tap->SetCommand(std::make_shared<platform::rx::Command>([weak = std::weak_ptr<LoginPage>(page)] {
    if (auto shown = weak.lock()) platform::async::Detach(Tapped(shown), LogoTapOrigin);
  }));
  page->LogoImage->AddGestureRecognizer(tap);
  return page;
}

// A steady clock: a change of the wall clock neither opens nor blocks the switch.
LoginPage::LoginPage() : lastLogoTap_(platform::core::CurrentClock()->Monotonic()) {}

void LoginPage::BuildLayout() {
  SetBinding(TitleProperty, ui::Binding{"Title"});

  auto stack = std::make_shared<ui::StackLayout>();
  stack->SetVerticalOptions(LayoutValues::SignInColumn);

  LogoImage->SetSource(ui::ImageSource::FromFile(std::string(ImageNames::AppLogo)));
  stack->Add(LogoImage);

  auto warning = std::make_shared<ui::Label>();
  warning->SetBinding(ui::Label::TextProperty, ui::Binding{"Notice"});
  // The notice keeps its place in the column but shows only while the view model says there is
  // one.
  warning->SetBinding(ui::VisualElement::IsVisibleProperty, ui::Binding{"HasNotice"});
  warning->SetTextColor(RoleValues::Warning);
  stack->Add(warning);

  UserNameEntry->SetBinding(ui::Entry::TextProperty, ui::Binding{"UserName"});
  UserNameEntry->SetPlaceholder(Text(TextResourceSet1::UserNameText()));
  stack->Add(UserNameEntry);

  PasswordEntry->SetBinding(ui::Entry::TextProperty, ui::Binding{"Password"});
  PasswordEntry->SetPlaceholder(Text(TextResourceSet1::PasswordText()));
  PasswordEntry->SetIsPassword(true);
  stack->Add(PasswordEntry);

  SignInButton->SetText(Text(TextResourceSet3::SignInCaption()));
  SignInButton->SetBinding(ui::Button::CommandProperty, ui::Binding{"SignInCommand"});
  stack->Add(SignInButton);

  auto scroll = std::make_shared<ui::ScrollView>();
  scroll->SetContent(stack);
  SetContent(scroll);
  // Names resolve once the elements are in the page's tree.
  LogoImage->RegisterName("LogoImage");
  UserNameEntry->RegisterName("UserNameEntry");
  PasswordEntry->RegisterName("PasswordEntry");
  SignInButton->RegisterName("SignInButton");
}

void LoginPage::OnAppearing() {
  ContentPage::OnAppearing();
  // The view model reports its own failures.
  ViewModel->RestoreCommand->Execute().Launch();
}

Task<> LoginPage::OnLogoTapped() {
  // The previous time is read before it is overwritten, and every tap overwrites it, so the gap is
  // measured between neighbouring taps and not from the first of the row.
  const platform::core::TimeSpan previous = lastLogoTap_;
  lastLogoTap_ = platform::core::CurrentClock()->Monotonic();
  // A gap of exactly one second is already too long. On a page made at 0 s, taps at 5.0, 5.4 and
  // 6.4 s give the counts 1, 2 and 1: the slow tap is itself the first of a new row.
  if (lastLogoTap_ - previous >= QuickTap) {
    logoTapCount_ = 1;
    co_return;
  }
  // The count stops at the limit: the tenth quick tap makes it 10, and an eleventh gives min(11,
  // 10), which is 10 again and so goes on to the switch as well.
  logoTapCount_ = std::min(logoTapCount_ + 1, TapsToSwitch);
  if (logoTapCount_ != TapsToSwitch) co_return;

  // C++ allows no co_await inside a catch block, so the error is carried out of it and reported
  // afterwards.
  std::exception_ptr error;
  try {
    co_await SwitchEnvironment();
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    co_await PageErrors::Report(error, LogoTapOrigin,
                                std::static_pointer_cast<ui::Page>(shared_from_this()));
  }
}

Task<> LoginPage::SwitchEnvironment() {
  const bool accepted =
      co_await DisplayAlert(Text(TextResourceSet1::EnvironmentChangeTitleText()),
                            Text(TextResourceSet1::EnvironmentChangeMessageText()),
                            Text(TextResourceSet1::YesText()), Text(TextResourceSet1::NoText()));
  if (!accepted) co_return;

  const std::vector<ApiEnvironment>& environments = AsyncLoadViewModel::Environments();
  std::vector<std::string> names;
  names.reserve(environments.size());
  for (const ApiEnvironment& environment : environments) names.push_back(environment.Name);
  const std::string cancel = Text(TextResourceSet1::CancelText());
  // The sheet answers with a caption, not an index, so the names serve both as the choices and as
  // the key for finding the environment again.
  const std::optional<std::string> answer = co_await DisplayActionSheet(
      Text(TextResourceSet1::EnvironmentListTitleText()), cancel, std::nullopt, names);
  // No answer and the cancel caption both leave the environment as it is.
  if (!answer || *answer == cancel) co_return;

  std::optional<ApiEnvironment> chosen;
  // The first environment with the name wins. It is copied, and a name that matches none leaves
  // the optional empty, so that no command runs.
  for (const ApiEnvironment& environment : environments) {
    if (environment.Name == *answer) {
      chosen = environment;
      break;
    }
  }
  if (chosen) co_await ViewModel->SelectEnvironmentCommand->Execute(*chosen);
}

}  // namespace velkaro
