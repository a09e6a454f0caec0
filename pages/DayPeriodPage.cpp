/*
 * Shows an entity's entries in a list whose cells are laid out from a small table of binding
 * paths. Create registers the record types, gives the page its view model and entity, and then
 * builds the layout. From there the bindings carry the data: the page reads title, entries and
 * refresh state from the view model, and each cell reads its values from its own entry.
 */
#include "pages/DayPeriodPage.h"

#include <string>
#include <utility>
#include <vector>

#include "pages/views/LayoutValues.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Cell.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/NamedObjects.h"
#include "platform/ui/RecordBinding.h"
#include "server/records/StatusEntryRecord.h"
#include "util/ValueFormats.h"
#include "viewmodels/IconNames.h"

namespace velkaro {

namespace ui = platform::ui;

namespace {

constexpr double PeriodCellPadding = 5;
// Must exceed the highest Row in CellValues, which is 2.
constexpr int PeriodCellRows = 3;

// One label of the cell: the property it shows, the format of its text and its place in the grid,
// counted from zero.
struct CellValue {
  std::string_view Path;
  std::string_view Format;
  int Row;
  int Column;
};

// Cell (2, 1) stays empty.
constexpr CellValue CellValues[] = {
    {"StatusText", "", 0, 0}, {"Date", CellDateTimeFormat, 0, 1},
    {"KindName", "", 1, 0},   {"Text2", "", 1, 1},
    {"Text3", "", 2, 0},
};

std::shared_ptr<ui::Cell> PeriodCell() {
  auto grid = std::make_shared<ui::Grid>();
  grid->SetPadding(ui::Thickness(PeriodCellPadding));
  // The binding has no source of its own, so the colour comes from the entry that the cell shows.
  grid->SetBinding(ui::VisualElement::BackgroundColorProperty, ui::Binding{"StatusColor"});
  grid->SetRowDefinitions(std::vector<ui::GridLength>(PeriodCellRows, LayoutValues::FieldRow));
  for (const CellValue& value : CellValues) {
    auto label = std::make_shared<ui::Label>();
    label->SetBinding(ui::Label::TextProperty, ui::Binding{std::string(value.Path),
                                                           ui::BindingMode::Default,
                                                           nullptr,
                                                           {},
                                                           std::string(value.Format)});
    // The grid takes the column before the row, the reverse of the table: Text3 at row 2, column 0
    // is added with 0, 2.
    grid->Add(label, value.Column, value.Row);
  }
  auto cell = std::make_shared<ui::ViewCell>();
  cell->SetView(grid);
  return cell;
}

}  // namespace

std::shared_ptr<DayPeriodPage> DayPeriodPage::Create(
    std::shared_ptr<const MainEntityRecord> entity) {
  // The entries reach the cells as records inside the view model's list.
  ui::RegisterRecordType<StatusEntryRecord>();
  ui::RegisterCollectionType<PeriodCountViewModel::EventList>();

  std::shared_ptr<DayPeriodPage> page(new DayPeriodPage());
  page->SetBindingContext(page->ViewModel);
  page->SetIconImageSource(ui::ImageSource::FromFile(std::string(IconNames::Period)));
  page->ViewModel->Record.Set(std::move(entity));
  page->BuildLayout();
  return page;
}

void DayPeriodPage::BuildLayout() {
  RegisterName("ThisPage");
  SetBinding(TitleProperty, ui::Binding{"Title"});

  PeriodList->SetHasUnevenRows(true);
  PeriodList->SetIsPullToRefreshEnabled(false);
  PeriodList->SetBinding(ui::ListView::IsRefreshingProperty, ui::Binding{"IsRefreshing"});
  PeriodList->SetBinding(ui::ListView::ItemsSourceProperty, ui::Binding{"EventData"});
  // The function itself is passed, not a cell, so each call builds a new grid with its own labels.
  PeriodList->SetItemTemplate(ui::DataTemplate(PeriodCell));
  SetContent(PeriodList);
  PeriodList->RegisterName("PeriodList");
}

}  // namespace velkaro
