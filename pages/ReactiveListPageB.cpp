/*
 * Lays out a list page in three rows: the title, the entity list and a loading row. The base class
 * prepares the list and its handlers; this class places the list and adds the two rows around it.
 * Create runs the steps in the order they need: the shared owner, then the layout, then the
 * wiring. What the rows show afterwards comes through bindings to the view model.
 */
#include "pages/ReactiveListPageB.h"

#include <utility>

#include "pages/views/LayoutValues.h"
#include "platform/core/Color.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Binding.h"
#include "resources/TextResourceSet1.h"

namespace velkaro {

namespace ui = platform::ui;

namespace {

constexpr ui::NamedSize HeaderSize = ui::NamedSize::Medium;
constexpr ui::LayoutOptions HeaderOption = ui::LayoutOptions::Center();
const platform::core::Color LoadingBackground = platform::core::Color::Named("WhiteSmoke");
// The loading text and the spinner share their vertical option.
constexpr ui::LayoutOptions LoadingAcross = ui::LayoutOptions::Center();
constexpr ui::LayoutOptions LoadingTextAlong = ui::LayoutOptions::Start();
constexpr ui::LayoutOptions SpinnerAlong = ui::LayoutOptions::End();

}  // namespace

ReactiveListPageB::ReactiveListPageB(std::shared_ptr<PageLauncherViewModel> viewModel)
    : ReactiveListPageBase(std::move(viewModel)) {}

std::shared_ptr<ReactiveListPageB> ReactiveListPageB::Create(
    std::shared_ptr<PageLauncherViewModel> viewModel) {
  std::shared_ptr<ReactiveListPageB> page(new ReactiveListPageB(std::move(viewModel)));
  page->BuildLayout();
  // Wire takes a weak pointer to the page from its shared owner, so it cannot run in the
  // constructor. The true has each change of the entries posted to the main loop before the list
  // is rebuilt.
  page->Wire(true);
  return page;
}

// A grid rather than a stack, so that the list scrolls between the header and the loading row
// instead of pushing the row out of the window.
void ReactiveListPageB::BuildLayout() {
  SetBinding(TitleProperty, ui::Binding("Title"));
  // This sets the list up but does not place it; the list joins the page with the content grid
  // below.
  BuildList();

  header_ = std::make_shared<ui::Label>();
  header_->SetBinding(ui::Label::TextProperty, ui::Binding("Title"));
  header_->SetFontSize(HeaderSize);
  header_->SetFontAttributes(LayoutValues::FieldTextAttributes);
  header_->SetHorizontalOptions(HeaderOption);

  loadingRow_ = std::make_shared<ui::Grid>();
  // The list's own refresh state is bound to the same property, so the two show and end together.
  loadingRow_->SetBinding(ui::VisualElement::IsVisibleProperty, ui::Binding("IsRefreshing"));
  loadingRow_->SetBackgroundColor(LoadingBackground);
  loadingRow_->SetColumnDefinitions(
      {LayoutValues::StatusTextColumn, LayoutValues::StatusIconColumn});
  auto text = std::make_shared<ui::Label>();
  text->SetText(TextResourceSet1::LoadingText().value_or(""));
  text->SetVerticalOptions(LoadingAcross);
  text->SetHorizontalOptions(LoadingTextAlong);
  loadingRow_->Add(text, 0, 0);
  auto spinner = std::make_shared<ui::ActivityIndicator>();
  // The spinner is started once and not switched again here; the binding on its row decides when
  // loading is shown.
  spinner->SetIsRunning(true);
  spinner->SetIsVisible(LayoutValues::FlagInitiallyVisible);
  spinner->SetVerticalOptions(LoadingAcross);
  spinner->SetHorizontalOptions(SpinnerAlong);
  loadingRow_->Add(spinner, 1, 0);

  auto content = std::make_shared<ui::Grid>();
  // The outer rows take the height of their content and the star row gives the list what is left.
  content->SetRowDefinitions(
      {ui::GridLength::Auto(), ui::GridLength::Star(), ui::GridLength::Auto()});
  content->Add(header_, 0, 0);
  content->Add(ItemsList, 0, 1);
  // The column comes before the row in these calls: 0, 2 is the third row of the only column,
  // while the spinner's 1, 0 above is the second column of the only row.
  content->Add(loadingRow_, 0, 2);
  SetContent(content);
}

}  // namespace velkaro
