/*
 * Shows a record's rows in a list with two status tiles below it. Create sets the binding context
 * and the record, then builds the layout and subscribes to the record. From then on the rows come
 * through the binding and the converter, while the tiles are set by hand in UpdateStatusTiles
 * whenever a non-null record arrives. Both paths start at the view model's Record, so setting that
 * is enough to move the page to another entity.
 */
#include "pages/EntityDetailPage.h"

#include <string>
#include <utility>
#include <vector>

#include "pages/DetailRowsConverter.h"
#include "pages/views/LayoutValues.h"
#include "platform/rx/Filter.h"
#include "platform/rx/ObserveOn.h"
#include "platform/rx/Schedulers.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Cell.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/NamedObjects.h"
#include "platform/ui/RecordBinding.h"

namespace velkaro {

namespace ui = platform::ui;

namespace {

using EntityPtr = std::shared_ptr<const MainEntityRecord>;

constexpr double DetailRowPadding = 8;
// The space between and beside the two tiles.
constexpr ui::GridLength TileColumn = ui::GridLength::Star();

// The result is the command's own parameter, so a subscriber learns which tile was tapped without
// asking the page.
std::shared_ptr<EntityDetailPage::StatusCommand> EmitTile() {
  return EntityDetailPage::StatusCommand::Create(
      [](std::shared_ptr<StatusView> tile) { return tile; });
}

std::shared_ptr<ui::Label> RowLabel(std::string path) {
  auto label = std::make_shared<ui::Label>();
  label->SetHorizontalOptions(LayoutValues::StatusCountOption);
  label->SetBinding(ui::Label::TextProperty, ui::Binding{std::move(path)});
  return label;
}

// Called once per template use, so every cell gets its own grid and labels. The two equal columns
// hold caption and value, and the paths are resolved against the row that the converter boxed.
std::shared_ptr<ui::Cell> DetailCell() {
  auto grid = std::make_shared<ui::Grid>();
  grid->SetPadding(ui::Thickness(DetailRowPadding, 0, DetailRowPadding, 0));
  grid->SetVerticalOptions(LayoutValues::StatusCountOption);
  grid->SetColumnDefinitions({LayoutValues::FieldColumn, LayoutValues::FieldColumn});
  grid->Add(RowLabel("Caption"), 0, 0);
  grid->Add(RowLabel("Value"), 1, 0);
  auto cell = std::make_shared<ui::ViewCell>();
  cell->SetView(grid);
  return cell;
}

}  // namespace

EntityDetailPage::EntityDetailPage()
    : FirstStatusCommand(EmitTile()), SecondStatusCommand(EmitTile()) {}

// The constructor makes only the commands. The rest waits until a shared pointer owns the page,
// because FollowRecord calls shared_from_this.
std::shared_ptr<EntityDetailPage> EntityDetailPage::Create(EntityPtr entity) {
  ui::RegisterRecordType<DetailRow>();

  std::shared_ptr<EntityDetailPage> page(new EntityDetailPage());
  page->SetBindingContext(page->ViewModel);
  page->SetIconImageSource(ui::ImageSource::FromFile(std::string(RecordDetailViewModel::IconName)));
  page->ViewModel->Record.Set(std::move(entity));
  page->BuildLayout();
  page->FollowRecord();
  return page;
}

void EntityDetailPage::BuildLayout() {
  RegisterName("ThisPage");
  SetBinding(TitleProperty, ui::Binding{"Title"});

  auto grid = std::make_shared<ui::Grid>();
  // The list takes row 0 and the tiles row 2; row 1 gets no content and only keeps them apart.
  grid->SetRowDefinitions(
      {LayoutValues::FieldColumn, LayoutValues::FieldRow, LayoutValues::FieldRow});

  DetailList->SetHasUnevenRows(true);
  DetailList->SetRowHeight(-1);
  DetailList->SetBinding(
      ui::ListView::ItemsSourceProperty,
      ui::Binding{"Rows", ui::BindingMode::Default, std::make_shared<const DetailRowsConverter>()});
  DetailList->SetItemTemplate(ui::DataTemplate(DetailCell));
  grid->Add(DetailList, 0, 0);

  auto tiles = std::make_shared<ui::Grid>();
  // The tiles go into columns 1 and 3, which share one star width and so stay equally wide.
  // Columns 0, 2 and 4 stay empty.
  tiles->SetColumnDefinitions({LayoutValues::StatusIconColumn, TileColumn,
                               LayoutValues::StatusTextColumn, TileColumn,
                               LayoutValues::StatusIconColumn});
  for (const auto& [tile, column] : {std::pair{FirstStatusTile, 1}, {SecondStatusTile, 3}}) {
    tile->SetHorizontalOptions(LayoutValues::PlotOption);
    tile->SetVerticalOptions(LayoutValues::StatusTitleOption);
    tiles->Add(tile, column, 0);
  }
  grid->Add(tiles, 0, 2);
  SetContent(grid);

  DetailList->RegisterName("DetailList");
  FirstStatusTile->RegisterName("FirstStatusTile");
  SecondStatusTile->RegisterName("SecondStatusTile");

  // Clearing the selection after a tap keeps the row from staying selected, as the rows only show
  // facts.
  rowTapped_ = DetailList->ItemTapped().Subscribe([](const ui::ItemTappedArgs& args) {
    if (!args.Item.IsAbsent()) args.Sender->SetSelectedItem({});
  });
}

void EntityDetailPage::FollowRecord() {
  // A null record is filtered out, so the tiles then keep their last state. The page owns this
  // connection, and the handler holds the page weakly so that the two don't keep each other alive.
  recordChanges_ =
      (ViewModel->Record.Changes() |
       platform::rx::Filter([](const EntityPtr& entity) { return entity != nullptr; }) |
       platform::rx::ObserveOn(platform::rx::Schedulers::MainThread()))
          .Subscribe([page = std::weak_ptr(std::static_pointer_cast<EntityDetailPage>(
                          shared_from_this()))](const EntityPtr&) {
            if (const auto alive = page.lock()) alive->UpdateStatusTiles();
          });
}

void EntityDetailPage::UpdateStatusTiles() {
  // Read afresh instead of taken from the notification: after the hop to the main thread the view
  // model may already hold a later record, and the tiles should match the rows.
  const EntityPtr entity = ViewModel->Record.Get();
  // Without an entity or its detail both flags are false and both tiles are hidden. With a first
  // date but no second, the first tile is set up and the second hidden.
  const std::shared_ptr<const DetailRecord> detail = entity ? entity->Ref8 : nullptr;
  const bool first = detail && detail->FirstStatusDate().has_value();
  const bool second = detail && detail->SecondStatusDate().has_value();
  if (first) {
    SetUpTile(*FirstStatusTile, StatusSelection::FirstStatus, entity, FirstStatusCommand);
  } else {
    FirstStatusTile->SetIsVisible(false);
  }
  if (second) {
    SetUpTile(*SecondStatusTile, StatusSelection::SecondStatus, entity, SecondStatusCommand);
  } else {
    SecondStatusTile->SetIsVisible(false);
  }
}

void EntityDetailPage::SetUpTile(StatusView& tile, StatusSelection selection, EntityPtr entity,
                                 std::shared_ptr<StatusCommand> command) {
  tile.SetStatusSelection(selection);
  tile.SetIsVisible(true);
  tile.SetItem(std::move(entity));
  tile.SetCommand(std::move(command));
}

}  // namespace velkaro
