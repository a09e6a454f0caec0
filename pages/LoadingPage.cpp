/*
 * Puts the busy screen together once, in Create: the page becomes its own binding context, then
 * BuildLayout stacks the spinner over the message label and makes that stack the content.
 */
#include "pages/LoadingPage.h"

#include "pages/RoleValues.h"
#include "pages/views/LayoutValues.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/StackLayout.h"
#include "resources/TextResourceSet1.h"

namespace velkaro {

namespace ui = platform::ui;

std::shared_ptr<LoadingPage> LoadingPage::Create() {
  std::shared_ptr<LoadingPage> page(new LoadingPage());
  page->SetBindingContext(page);
  page->BuildLayout();
  return page;
}

void LoadingPage::BuildLayout() {
  auto stack = std::make_shared<ui::StackLayout>();
  stack->SetHorizontalOptions(LayoutValues::Centring);
  stack->SetVerticalOptions(LayoutValues::Centring);

  auto indicator = std::make_shared<ui::ActivityIndicator>();
  indicator->SetColor(RoleValues::Accent);
  // The spinner runs from the start, and nothing in this class stops it.
  indicator->SetIsRunning(true);
  indicator->SetOpacity(1.0);
  indicator->SetHorizontalOptions(LayoutValues::Centring);
  stack->Add(indicator);

  MessageLabel->SetVerticalOptions(LayoutValues::Centring);
  MessageLabel->SetVerticalTextAlignment(RoleValues::MessageAlignment);
  // A missing text leaves the label empty instead of failing; SetMessage later replaces whatever
  // stands here.
  MessageLabel->SetText(TextResourceSet1::LoadingText().value_or(""));
  stack->Add(MessageLabel);

  SetContent(stack);
  MessageLabel->RegisterName("MessageLabel");
}

}  // namespace velkaro
