/*
 * Lays out a sentence with a confirm and a cancel button and carries the answer through.
 * Confirming runs the view model's SubmitCommand, and each value that Succeeded then reports goes
 * to ShowOutcome on the main thread. A success is told in an alert and then takes the same way as
 * a cancel: ReopenList takes pages off the detail and pushes the list from MakeList. A failure
 * leaves the page in place. Derived classes choose the texts, the placement, the page count and
 * the list.
 */
#include "pages/FormattedTextPageBase.h"

#include <algorithm>
#include <exception>
#include <typeinfo>
#include <utility>
#include <vector>

#include "pages/CurrentRootPage.h"
#include "pages/NotificationTargetWatch.h"
#include "pages/PageErrors.h"
#include "pages/RoleValues.h"
#include "pages/RootFlyoutPage.h"
#include "pages/views/LayoutValues.h"
#include "pages/views/StyleKeys.h"
#include "platform/async/Detach.h"
#include "platform/async/ProcessEnd.h"
#include "platform/locator/TypeNames.h"
#include "platform/rx/Filter.h"
#include "platform/rx/ObserveOn.h"
#include "platform/rx/Schedulers.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Navigation.h"
#include "platform/ui/StackLayout.h"
#include "resources/ShownText.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet3.h"

namespace velkaro {

namespace ui = platform::ui;
using platform::async::Task;

namespace {

constexpr double ButtonSpacing = 80;
constexpr const char* Separator = " ";

}  // namespace

FormattedTextPageBase::FormattedTextPageBase(std::shared_ptr<EventKeyViewModel> viewModel,
                                             SentenceTexts texts, std::size_t pagesToRemove)
    : viewModel_(std::move(viewModel)), texts_(std::move(texts)), pagesToRemove_(pagesToRemove) {
  SetBindingContext(viewModel_);
}

// Must run once, after construction: the handlers need shared_from_this, and BuildLayout calls the
// derived PlaceSentence, which a base constructor could not reach.
void FormattedTextPageBase::Build() {
  BuildLayout();
  SentenceLabel->SetFormattedText(Sentence());

  // The page owns the button and the subscriptions, so a handler holding it strongly would form a
  // cycle and keep it alive for good.
  std::weak_ptr<FormattedTextPageBase> weak =
      std::static_pointer_cast<FormattedTextPageBase>(shared_from_this());
  cancelClicked_ = CancelButton->Clicked().Subscribe([weak](const ui::ClickedArgs&) {
    if (auto page = weak.lock()) {
      platform::async::Detach(Cancelled(page), page->Origin("OnCancelClicked"));
    }
  });
  // The filter drops the empty value, which stands for no outcome yet. ObserveOn comes before the
  // handler because that shows alerts and changes navigation.
  outcomes_ =
      (viewModel_->Succeeded.Changes() |
       platform::rx::Filter([](const std::optional<bool>& value) { return value.has_value(); }) |
       platform::rx::ObserveOn(platform::rx::Schedulers::MainThread()))
          .Subscribe(OutcomeHandler());
}

void FormattedTextPageBase::BuildLayout() {
  SetBinding(TitleProperty, ui::Binding{"Title"});
  SetBinding(IconImageSourceProperty, ui::Binding{"Icon"});

  PlaceSentence(*SentenceLabel);

  ConfirmButton->SetText(Text(TextResourceSet1::ConfirmButtonText()));
  ConfirmButton->SetBinding(ui::Button::CommandProperty, ui::Binding{"SubmitCommand"});
  ConfirmButton->SetStyle(ConfirmButton->FindStyle(StyleKeys::ConfirmButton));
  CancelButton->SetText(Text(TextResourceSet1::CancelText()));
  CancelButton->SetStyle(CancelButton->FindStyle(StyleKeys::CancelButton));

  auto buttons = std::make_shared<ui::StackLayout>();
  buttons->SetOrientation(ui::StackOrientation::Horizontal);
  buttons->SetSpacing(ButtonSpacing);
  buttons->SetHorizontalOptions(LayoutValues::Centring);
  buttons->SetVerticalOptions(RoleValues::ConfirmationButtonsOptions);
  buttons->Add(ConfirmButton);
  buttons->Add(CancelButton);

  auto stack = std::make_shared<ui::StackLayout>();
  stack->Add(SentenceLabel);
  stack->Add(buttons);
  SetContent(stack);
  SentenceLabel->RegisterName("SentenceLabel");
  ConfirmButton->RegisterName("ConfirmButton");
  CancelButton->RegisterName("CancelButton");
}

// The values are taken once: the sentence names the entity the user chose.
ui::FormattedText FormattedTextPageBase::Sentence() const {
  const double emphasisSize = ui::NamedFontSize(RoleValues::ConfirmationEmphasisSize);
  const std::optional<int32_t> number = viewModel_->SelectedValue.Get();
  ui::FormattedText sentence;
  // With Lead "A", number 12, Middle "B" and key text "K" the label reads "A 12 B K". Without a
  // number its span is empty and both separators remain, giving two spaces between A and B.
  sentence.Spans.push_back({texts_.Lead + Separator});
  sentence.Spans.push_back(
      {number ? std::to_string(*number) : std::string(), emphasisSize, ui::FontAttributes::Bold});
  sentence.Spans.push_back({Separator + texts_.Middle + Separator});
  sentence.Spans.push_back(
      {Text(viewModel_->KeyText.Get()), emphasisSize, ui::FontAttributes::Bold});
  return sentence;
}

FormattedTextPageBase::OutcomeCallback FormattedTextPageBase::OutcomeHandler() {
  return
      [weak = std::weak_ptr<FormattedTextPageBase>(std::static_pointer_cast<FormattedTextPageBase>(
           shared_from_this()))](std::optional<bool> succeeded) {
        const auto page = weak.lock();
        // The outcome is tested again because the callback takes an optional and dereferences it
        // below.
        if (page && succeeded) {
          platform::async::Detach(Outcome(page, *succeeded), page->Origin("OnOutcome"));
        }
      };
}

// Each handler keeps its page while it waits for the user, and reports what failed.
Task<> FormattedTextPageBase::Cancelled(std::shared_ptr<FormattedTextPageBase> page) {
  std::exception_ptr error;
  try {
    co_await page->ReopenList();
  } catch (...) {
    // C++ forbids co_await inside a catch handler, so the exception is kept here and reported
    // after the block.
    error = std::current_exception();
  }
  if (error) co_await PageErrors::Report(error, page->Origin("OnCancelClicked"), page);
}

Task<> FormattedTextPageBase::Outcome(std::shared_ptr<FormattedTextPageBase> page, bool succeeded) {
  std::exception_ptr error;
  try {
    co_await page->ShowOutcome(succeeded);
  } catch (...) {
    error = std::current_exception();
  }
  if (error) co_await PageErrors::Report(error, page->Origin("OnOutcome"), page);
}

Task<> FormattedTextPageBase::ShowOutcome(bool succeeded) {
  // An outcome that comes when a root page exists but its detail no longer holds this page is
  // dropped without an alert.
  if (!MayShowOutcome()) co_return;
  const std::string close = Text(TextResourceSet3::AlertCloseText());
  if (succeeded) {
    // The alert repeats the label's text, so it names the values shown when the user confirmed,
    // even if the view model has changed since.
    co_await DisplayAlert(Text(TextResourceSet1::SuccessTitleText()),
                          SentenceLabel->GetFormattedText().ToString(), close);
    // An alert the app's end closed was answered by nobody, and the app that ends opens no list.
    if (platform::async::ProcessEnd::HasBegun()) co_return;
    co_await ReopenList();
    co_return;
  }
  const std::optional<std::string> message = viewModel_->ErrorText();
  // A failure without a text shows nothing; in both failure cases the page stays, with its
  // buttons.
  if (!message || message->empty()) co_return;
  co_await DisplayAlert(Text(TextResourceSet3::ErrorTitleText()), *message, close);
}

// The fresh list goes only onto the detail as the removal left it: while the list is made, a new
// session or workspace may replace the root page, the menu may open a page, and a target may
// take the user elsewhere; each of them wins, and the list is dropped unshown. The root page and
// the detail's top are held weakly, so that a replaced root page goes with its session.
Task<> FormattedTextPageBase::ReopenList() {
  // Once popped, the page may have no other owner, yet MakeList and the lines after it still use
  // its members.
  const auto keep = shared_from_this();
  std::weak_ptr<RootFlyoutPage> root;
  std::weak_ptr<ui::Page> top;
  {
    // The block ends the strong hold on the root page before the wait below. If the page is no
    // longer on the detail, nothing is popped, so another page's stack is left alone.
    const auto holding = RootHoldingThis();
    if (!holding) co_return;
    holding->PopPages(pagesToRemove_);
    holding->SetIsPresented(false);
    root = holding;
    // Read after the pop, so it is the page the fresh list should lie on. With a count of 3, a
    // stack of dashboard, command list, search list and this page leaves the dashboard.
    top = DetailTop(*holding);
  }
  // Made before MakeList starts, so that a target arriving during the wait is noticed.
  const NotificationTargetWatch targets;
  PagePtr list = co_await MakeList();
  // The root is checked first, since the lines below dereference the locked pointer without a test
  // of their own.
  if (!IsCurrentRootPage(root) || targets.TargetCame()) co_return;
  const auto holding = root.lock();
  if (DetailTop(*holding) != top.lock()) co_return;
  co_await holding->DetailNavigation().StackNavigation().Push(std::move(list), true);
}

FormattedTextPageBase::PagePtr FormattedTextPageBase::DetailTop(RootFlyoutPage& root) {
  const std::vector<PagePtr> stack = root.DetailNavigation().StackNavigation().NavigationStack();
  // The null result stands for an empty stack, on which back() would be undefined.
  return stack.empty() ? nullptr : stack.back();
}

std::shared_ptr<RootFlyoutPage> FormattedTextPageBase::RootHoldingThis() const {
  const auto root = CurrentRootPage();
  if (!root) return nullptr;
  const std::vector<PagePtr> stack = root->DetailNavigation().StackNavigation().NavigationStack();
  // The whole stack is searched, so the page still counts as held when another page lies over it.
  const bool onDetail = std::any_of(stack.begin(), stack.end(), [this](const PagePtr& page) {
    return page.get() == static_cast<const ui::Page*>(this);
  });
  return onDetail ? root : nullptr;
}

// Without a root page there is no list to return to, and the alert still tells the outcome.
bool FormattedTextPageBase::MayShowOutcome() const {
  // True without a root page or with one that holds this page; false only when the root page's
  // detail lacks it.
  return !CurrentRootPage() || RootHoldingThis();
}

std::string FormattedTextPageBase::Origin(const char* handler) const {
  // Applied to the object, typeid gives the derived class, so reports tell the two confirmation
  // pages apart.
  return platform::locator::ClassName(typeid(*this)) + "." + handler;
}

}  // namespace velkaro
