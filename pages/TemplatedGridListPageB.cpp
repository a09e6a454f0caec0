/*
 * Builds the page that searches for a key to assign to an entry chosen earlier. The header line
 * shows the entry's number from the view model, and the results are a single column of keys.
 * Content and keypad lie in an absolute layout without bounds until OnSizeAllocated places them,
 * again at each change of size. A tap joins two sources: the key comes from the tapped result, the
 * entry from the page's own view model.
 */
#include "pages/TemplatedGridListPageB.h"

#include <utility>

#include "pages/ConfirmationPages.h"
#include "pages/RoleValues.h"
#include "pages/views/LayoutValues.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Cell.h"
#include "platform/ui/RecordBinding.h"
#include "platform/ui/StackOrientation.h"
#include "resources/TextResourceSet1.h"
#include "server/records/KeyedIntRecordD.h"
#include "viewmodels/AssignEventKeyViewModel.h"

namespace velkaro {

namespace ui = platform::ui;
using KeyedResultPtr = std::shared_ptr<const KeyedIntRecordD>;

namespace {

// The number is bound by path and not passed in: it resolves against the binding context that the
// base constructor sets to the view model.
std::shared_ptr<ui::View> HeaderLine() {
  auto caption = std::make_shared<ui::Label>();
  caption->SetText(TextResourceSet1::ResultHeaderCaptionTextB().value_or(""));
  caption->SetVerticalOptions(LayoutValues::Centring);
  auto number = std::make_shared<ui::Label>();
  number->SetFontSize(RoleValues::CellListNoteSize);
  number->SetFontAttributes(RoleValues::FormTitleAttributes);
  number->SetBinding(ui::Label::TextProperty, ui::Binding{"SelectedValue"});
  auto line = std::make_shared<ui::StackLayout>();
  line->SetOrientation(ui::StackOrientation::Horizontal);
  line->SetHorizontalOptions(LayoutValues::Centring);
  line->Add(caption);
  line->Add(number);
  return line;
}

}  // namespace

TemplatedGridListPageB::TemplatedGridListPageB(std::shared_ptr<HelperPropertyViewModelB> viewModel)
    : TemplatedGridListPageBase(std::move(viewModel)) {}

std::shared_ptr<TemplatedGridListPageB> TemplatedGridListPageB::Create(
    std::shared_ptr<HelperPropertyViewModelB> viewModel) {
  std::shared_ptr<TemplatedGridListPageB> page(new TemplatedGridListPageB(std::move(viewModel)));
  page->BuildLayout();
  page->Start();
  return page;
}

void TemplatedGridListPageB::BuildLayout() {
  ui::RegisterRecordType<KeyedIntRecordD>();
  // Only the term reader is captured, so the list's template does not hold the page that owns the
  // list.
  BuildResultList(ui::DataTemplate([term = TermReader()] {
    auto label = std::make_shared<ui::Label>();
    label->SetLineBreakMode(LayoutValues::NoWrap);
    label->SetHorizontalTextAlignment(RoleValues::CellRowAlignment);
    label->SetVerticalTextAlignment(RoleValues::CellRowAlignment);
    label->SetBinding(ui::Label::FormattedTextProperty, Highlighted("Key", term));
    auto cell = std::make_shared<ui::ViewCell>();
    cell->SetView(label);
    return std::static_pointer_cast<ui::Cell>(cell);
  }));

  ContentStack->Add(HeaderLine());
  ContentStack->Add(BuildSearchRow(TextResourceSet1::SearchEntryPlaceholderTextB().value_or("")));
  // Here the note stands in the stack above the list instead of over it, so it needs no margin:
  // when one of the two is hidden, the other follows the search row.
  ContentStack->Add(BuildNote(ui::Thickness()));
  ContentStack->Add(ResultList);

  // The keypad is added last and is therefore drawn above the content where the two overlap in
  // portrait.
  auto content = std::make_shared<ui::AbsoluteLayout>();
  content->Add(ContentStack);
  content->Add(Keypad);
  SetContent(content);
}

void TemplatedGridListPageB::OnSizeAllocated(double width, double height) {
  TemplatedGridListPageBase::OnSizeAllocated(width, height);
  // The stored size starts at -1, so the first real size gets through. Setting bounds can cause
  // another layout pass; with an unchanged size it ends here.
  if (width == lastWidth_ && height == lastHeight_) return;
  lastWidth_ = width;
  lastHeight_ = height;
  // With all flags set, the bounds are fractions of the layout, and a position is a fraction of
  // the space left beside the view. At 800 by 400 the keypad is 400 wide and starts at 1 * (800 -
  // 400) = 400; at 400 by 800 it is 400 high and starts at 400 from the top.
  ui::AbsoluteLayout::SetLayoutFlags(*ContentStack, ui::AbsoluteLayoutFlags::All);
  ui::AbsoluteLayout::SetLayoutFlags(*Keypad, ui::AbsoluteLayoutFlags::All);
  // A square page counts as portrait.
  if (width > height) {
    ui::AbsoluteLayout::SetLayoutBounds(*ContentStack, ui::Rect{0, 0, 0.5, 1});
    ui::AbsoluteLayout::SetLayoutBounds(*Keypad, ui::Rect{1, 0, 0.5, 1});
  } else {
    ui::AbsoluteLayout::SetLayoutBounds(*ContentStack, ui::Rect{0, 0, 1, 1});
    ui::AbsoluteLayout::SetLayoutBounds(*Keypad, ui::Rect{0, 1, 1, 0.5});
  }
}

std::shared_ptr<AssignEventKeyViewModel> TemplatedGridListPageB::ConfirmationModelFor(
    const platform::core::Value& item) const {
  if (!item.Is<KeyedResultPtr>()) return nullptr;
  auto viewModel = AssignEventKeyViewModel::Create();
  // The entry's text and number are read at the moment of the tap and have to come from the same
  // view model, or the confirmation would show one entry and assign to another.
  viewModel->SelectedValue.Set(ViewModel->SelectedValue.Get());
  viewModel->SetEntityNumber(ViewModel->SelectedNumber);
  viewModel->KeyText.Set(item.As<KeyedResultPtr>()->Key);
  return viewModel;
}

std::shared_ptr<ui::Page> TemplatedGridListPageB::ConfirmationFor(
    const platform::core::Value& item) const {
  auto viewModel = ConfirmationModelFor(item);
  // Without a model there is no page, and the base class then pushes nothing.
  return viewModel ? ConfirmationPages::Assignment(std::move(viewModel)) : nullptr;
}

}  // namespace velkaro
