/*
 * Lets the user switch subject filters on or off and stores the result on request. The view
 * model's filters pass through a derived list that makes a SubjectChoice for each, and the cells
 * bind to those choices. A click collects the choices' records, which StoreMarks writes before the
 * change is signalled and the page pops. Failures from the write onwards end in one error report.
 */
#include "pages/ButtonListPage.h"

#include <exception>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pages/PageErrors.h"
#include "pages/views/LayoutValues.h"
#include "platform/async/Detach.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Button.h"
#include "platform/ui/Cell.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/Navigation.h"
#include "platform/ui/Switch.h"
#include "resources/TextResourceSet1.h"
#include "server/database/LocalDatabase.h"

namespace velkaro {

namespace ui = platform::ui;

namespace {

constexpr int RowHeight = 50;
constexpr std::string_view ButtonSaveOrigin = "ButtonListPage.SaveAndClose";
const ui::Thickness ButtonCellPadding(20, 15, 15, 15);
constexpr ui::TextAlignment LabelAlignment = ui::TextAlignment::Center;
constexpr ui::LayoutOptions ToggleOptions = ui::LayoutOptions::Center();

std::shared_ptr<ui::Cell> ChoiceCell() {
  auto grid = std::make_shared<ui::Grid>();
  grid->SetPadding(ButtonCellPadding);
  grid->SetColumnDefinitions({LayoutValues::FieldColumn, LayoutValues::FieldRow});

  auto label = std::make_shared<ui::Label>();
  label->SetVerticalTextAlignment(LabelAlignment);
  // Bindings find their property by name at run time, so a renamed Text or Flag would not be
  // caught by the compiler.
  label->SetBinding(ui::Label::TextProperty, ui::Binding{"Text"});
  grid->Add(label, 0, 0);

  auto toggle = std::make_shared<ui::Switch>();
  toggle->SetHorizontalOptions(ToggleOptions);
  toggle->SetVerticalOptions(ToggleOptions);
  toggle->SetBinding(ui::Switch::IsToggledProperty, ui::Binding{"Flag"});
  grid->Add(toggle, 1, 0);

  auto cell = std::make_shared<ui::ViewCell>();
  cell->SetView(grid);
  return cell;
}

// The marks are all the page edits. A sync may have stored the subjects anew since the page read
// them, so each mark goes into its subject as stored now, and a subject no longer stored stays
// gone. One transaction: every mark or none.
void StoreMarks(const std::vector<DataRecord43>& shown) {
  platform::sql::Connection& connection = LocalDatabase::Connection();
  connection.RunInTransaction([&] {
    std::unordered_map<int64_t, bool> marks;
    for (const DataRecord43& row : shown) marks[row.Number64] = row.Flag;
    std::vector<DataRecord43> marked;
    // With marks {1: true, 2: false} and stored rows 2 and 3, row 2 is collected with its flag
    // off, row 3 is passed over because it has no mark, and nothing is written for 1.
    connection.Table<DataRecord43>().ForEach([&](DataRecord43&& stored) {
      const auto found = marks.find(stored.Number64);
      if (found == marks.end()) return;
      stored.Flag = found->second;
      marked.push_back(std::move(stored));
    });
    connection.UpdateAll(marked);
  });
}

}  // namespace

// Rows is built from ViewModel, so ViewModel must stay declared before it in the class: members
// are initialized in declaration order.
ButtonListPage::ButtonListPage()
    : Rows(std::make_shared<ChoiceList>(
          ViewModel->SubjectFilters(),
          platform::rx::DerivedListOptions<StoreCommandViewModel::FilterPtr,
                                           std::shared_ptr<SubjectChoice>>{
              .Selector = [](const StoreCommandViewModel::FilterPtr& filter) {
                return std::make_shared<SubjectChoice>(*filter);
              }})) {}

std::shared_ptr<ButtonListPage> ButtonListPage::Create() {
  // BuildLayout calls shared_from_this, which needs this owner in place and so cannot run in the
  // constructor.
  std::shared_ptr<ButtonListPage> page(new ButtonListPage());
  page->SetBindingContext(page->ViewModel);
  page->BuildLayout();
  return page;
}

void ButtonListPage::BuildLayout() {
  auto grid = std::make_shared<ui::Grid>();
  grid->SetRowDefinitions({LayoutValues::FieldColumn, LayoutValues::FieldRow});

  Choices->SetRowHeight(RowHeight);
  Choices->SetItemTemplate(ui::DataTemplate(ChoiceCell));
  Choices->SetItemsSource(Rows);
  grid->Add(Choices, 0, 0);

  auto save = std::make_shared<ui::Button>();
  save->SetText(TextResourceSet1::SaveButtonText().value_or(""));
  // Held weakly, because the page owns the button and a strong pointer in its handler would keep
  // both alive for good.
  saveClicked_ = save->Clicked().Subscribe(
      [page = std::weak_ptr(std::static_pointer_cast<ButtonListPage>(shared_from_this()))](
          const ui::ClickedArgs&) {
        if (auto self = page.lock())
          platform::async::Detach(SaveAndClose(self), std::string(ButtonSaveOrigin));
      });
  grid->Add(save, 0, 1);
  SetContent(grid);
  Choices->RegisterName("ChoiceList");
}

// Taking the page by value keeps it alive in the coroutine across the awaits, even once Pop has
// let go of it.
platform::async::Task<> ButtonListPage::SaveAndClose(std::shared_ptr<ButtonListPage> page) {
  std::vector<DataRecord43> records;
  for (const auto& choice : page->Rows->Items()) records.push_back(choice->Record());
  std::exception_ptr failure;
  try {
    StoreMarks(records);
    // Signalled after the transaction, so that whoever reloads reads the new flags. If Pop then
    // fails, the marks are stored and signalled all the same.
    DataChanged().OnNext(true);
    co_await page->GetNavigation().Pop();
  } catch (...) {
    // A catch block cannot contain co_await, so the exception is kept and reported below.
    failure = std::current_exception();
  }
  if (failure) co_await PageErrors::Report(failure, std::string(ButtonSaveOrigin), page);
}

}  // namespace velkaro
