/*
 * Builds the search page with three columns per result and turns a tapped result into the
 * confirmation of its removal. Create makes the page, lays it out and only then calls Start, which
 * hooks handlers to the finished widgets. The header and the rows take their columns from one grid
 * helper, so the captions stand above their values. On a tap the base class asks ConfirmationFor
 * for a page; an item that passes the check becomes a view model inside the timed factory, any
 * other gives null and nothing opens.
 */
#include "pages/TemplatedGridListPage.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "pages/ConfirmationPages.h"
#include "pages/RoleValues.h"
#include "pages/views/LayoutValues.h"
#include "platform/locator/Locator.h"
#include "platform/ui/Cell.h"
#include "platform/ui/Grid.h"
#include "platform/ui/RecordBinding.h"
#include "resources/TextResourceSet1.h"
#include "server/records/DataRecord14.h"
#include "util/CreateTimedPage.h"
#include "viewmodels/RemoveEventKeyViewModel.h"

namespace velkaro {

namespace ui = platform::ui;
using ResultPtr = std::shared_ptr<const DataRecord14>;

namespace {

constexpr double RowMargin = 8;
// The note shares a grid cell with the result list, so this top margin of 40 is what moves it down
// from the cell's edge.
const ui::Thickness NoteMargin(0, 40, 0, 0);

// Used for the header and for each row: a change of margin or columns made here reaches both and
// keeps them aligned.
std::shared_ptr<ui::Grid> ColumnGrid() {
  auto grid = std::make_shared<ui::Grid>();
  grid->SetMargin(ui::Thickness(RowMargin));
  grid->SetColumnDefinitions(
      {RoleValues::ResultColumns[0], RoleValues::ResultColumns[1], RoleValues::ResultColumns[2]});
  return grid;
}

std::shared_ptr<ui::Label> ColumnLabel() {
  auto label = std::make_shared<ui::Label>();
  label->SetLineBreakMode(LayoutValues::NoWrap);
  return label;
}

std::shared_ptr<ui::View> Header() {
  auto grid = ColumnGrid();
  // These are pointers to the text functions, called in the loop below. Their order has to match
  // the binding paths in BuildLayout: number, extra, main against OptionalNumber, Ref2, Ref1.
  const auto captions = {&TextResourceSet1::ResultNumberColumnText,
                         &TextResourceSet1::ResultExtraColumnText,
                         &TextResourceSet1::ResultMainColumnText};
  int column = 0;
  for (const auto caption : captions) {
    auto label = ColumnLabel();
    label->SetText(caption().value_or(""));
    grid->Add(label, column++, 0);
  }
  return grid;
}

}  // namespace

TemplatedGridListPage::TemplatedGridListPage(std::shared_ptr<HelperPropertyViewModel> viewModel)
    : TemplatedGridListPageBase(std::move(viewModel)) {}

// The constructor is private, hence new instead of make_shared. Start calls shared_from_this,
// which needs the owner made here, so it cannot move into the constructor.
std::shared_ptr<TemplatedGridListPage> TemplatedGridListPage::Create(
    std::shared_ptr<HelperPropertyViewModel> viewModel) {
  std::shared_ptr<TemplatedGridListPage> page(new TemplatedGridListPage(std::move(viewModel)));
  page->BuildLayout();
  page->Start();
  return page;
}

std::shared_ptr<TemplatedGridListPage> TemplatedGridListPage::CreateTimed() {
  return CreateTimedPage<HelperPropertyViewModel, TemplatedGridListPage>(
      [] { return std::make_shared<HelperPropertyViewModel>(); }, &TemplatedGridListPage::Create);
}

// The number, the group and the name of a result.
void TemplatedGridListPage::BuildLayout() {
  ui::RegisterRecordType<DataRecord14>();
  // The template captures the term reader and not the page. The page owns the list and the list
  // its template, so a strong capture of the page would keep it alive for good.
  BuildResultList(ui::DataTemplate([term = TermReader()] {
    auto grid = ColumnGrid();
    int column = 0;
    for (const char* path : {"OptionalNumber", "Ref2", "Ref1"}) {
      auto label = ColumnLabel();
      label->SetBinding(ui::Label::FormattedTextProperty, Highlighted(path, term));
      grid->Add(label, column++, 0);
    }
    auto cell = std::make_shared<ui::ViewCell>();
    cell->SetView(grid);
    return std::static_pointer_cast<ui::Cell>(cell);
  }));
  ResultList->SetHeader(Header());

  // The list and the note are added without a position and so lie in the same cell; their opposite
  // visibility bindings show one at a time.
  auto results = std::make_shared<ui::Grid>();
  results->SetVerticalOptions(LayoutValues::PlotOption);
  results->Add(ResultList);
  results->Add(BuildNote(NoteMargin));

  ContentStack->SetVerticalOptions(LayoutValues::PlotOption);
  ContentStack->Add(BuildSearchRow(TextResourceSet1::SearchEntryPlaceholderText().value_or("")));
  ContentStack->Add(results);

  auto content = std::make_shared<ui::Grid>();
  // The star row gives the search and the results the height that the keypad's auto row does not
  // take, so the keypad does not cover them. Positions are column first, then row.
  content->SetRowDefinitions({ui::GridLength::Star(), ui::GridLength::Auto()});
  content->Add(ContentStack, 0, 0);
  content->Add(Keypad, 0, 1);
  SetContent(content);
}

bool TemplatedGridListPage::OpensConfirmation(const platform::core::Value& item) {
  if (!item.Is<ResultPtr>()) return false;
  const int64_t id = item.As<ResultPtr>()->Number64;
  // Compared in 64 bits, before any narrowing: 2147483647 passes and 2147483648 is refused. Cast
  // down without this check, 4294967301 would become 5.
  if (id >= std::numeric_limits<int32_t>::min() && id <= std::numeric_limits<int32_t>::max()) {
    return true;
  }
  platform::locator::Locator::Current().GetLogger<TemplatedGridListPage>()->Warn(
      "Result " + std::to_string(id) + " has an id beyond 32 bits: not opened.");
  return false;
}

std::shared_ptr<RemoveEventKeyViewModel> TemplatedGridListPage::ConfirmationModelFor(
    const platform::core::Value& item) {
  // The check is repeated here because this method can be called directly, and the cast to 32 bits
  // below relies on it. A refused tap is still logged once, as ConfirmationFor returns before it
  // gets this far.
  if (!OpensConfirmation(item)) return nullptr;
  const ResultPtr result = item.As<ResultPtr>();
  auto viewModel = RemoveEventKeyViewModel::Create();
  viewModel->SelectedValue.Set(result->OptionalNumber);
  viewModel->SetEntityNumber(static_cast<int32_t>(result->Number64));
  viewModel->KeyText.Set(result->Ref1);
  return viewModel;
}

// The view model is built inside the timed factory, so the page's timing covers it; an item
// that opens nothing is told apart first, without building anything.
std::shared_ptr<ui::Page> TemplatedGridListPage::ConfirmationFor(
    const platform::core::Value& item) const {
  if (!OpensConfirmation(item)) return nullptr;
  // The item is captured by reference, so the factory has to run before this method returns.
  return CreateTimedPage<RemoveEventKeyViewModel, FormattedTextPage>(
      [&item] { return ConfirmationModelFor(item); }, &ConfirmationPages::Removal);
}

}  // namespace velkaro
