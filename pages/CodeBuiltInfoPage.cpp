/*
 * Builds the whole page in the constructor and ties its one button to the close command. A press
 * runs that command, which calls Close and waits for the pop; a failure travels through the
 * command's error stream to the log.
 */
#include "pages/CodeBuiltInfoPage.h"

#include <exception>
#include <memory>

#include "pages/views/ImageNames.h"
#include "pages/views/LayoutValues.h"
#include "platform/locator/Locator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Navigation.h"
#include "platform/ui/StackLayout.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet3.h"

namespace velkaro {

namespace ui = platform::ui;
using platform::async::Task;

namespace {

constexpr double HeadingFontSize = 20.0;
constexpr double ContentPadding = 5;

// A text missing from the resources becomes an empty label, so the layout keeps its place for it.
std::shared_ptr<ui::Label> TextLabel(const std::optional<std::string>& text) {
  auto label = std::make_shared<ui::Label>();
  label->SetText(text.value_or(""));
  return label;
}

// The command has no result: the popped page is dropped once the pop is done.
Task<> Completion(Task<std::shared_ptr<ui::Page>> pop) { co_await pop; }

}  // namespace

// The command captures a plain this, because no shared owner exists while the constructor runs;
// the page must therefore be alive when the command starts.
CodeBuiltInfoPage::CodeBuiltInfoPage()
    : CloseCommand(Command::Create([this] { return Completion(Close()); })) {
  // Subscribed before the button receives the command, so no press can fail without being logged.
  closeErrors_ = CloseCommand->Errors().Subscribe([](const std::exception_ptr& error) {
    platform::locator::Locator::Current().GetLogger<CodeBuiltInfoPage>()->Error(
        error, "The info page could not be closed.");
  });

  auto stack = std::make_shared<ui::StackLayout>();
  stack->SetHorizontalOptions(LayoutValues::Centring);
  stack->SetVerticalOptions(LayoutValues::Centring);
  stack->SetPadding(ui::Thickness(ContentPadding));

  auto heading = TextLabel(TextResourceSet1::InfoHeadingText());
  heading->SetFontSize(HeadingFontSize);
  heading->SetFontAttributes(ui::FontAttributes::Bold);
  // The stack shows its children in the order they are added, from top to bottom.
  stack->Add(heading);
  stack->Add(TextLabel(TextResourceSet1::InfoFirstBodyText()));
  auto image = std::make_shared<ui::Image>();
  image->SetSource(ui::ImageSource::FromFile(std::string(ImageNames::InfoLogo)));
  stack->Add(image);
  stack->Add(TextLabel(TextResourceSet1::InfoSecondBodyText()));
  auto ok = std::make_shared<ui::Button>();
  ok->SetText(TextResourceSet3::AlertCloseText().value_or(""));
  ok->SetCommand(CloseCommand);
  stack->Add(ok);

  SetContent(stack);
}

// Takes whichever page is on top, so it closes this one only while no other modal page lies over
// it.
Task<std::shared_ptr<ui::Page>> CodeBuiltInfoPage::Close() { return GetNavigation().PopModal(); }

}  // namespace velkaro
