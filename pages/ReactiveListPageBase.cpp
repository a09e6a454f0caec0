/*
 * Prepares and drives the entity list that the derived pages place in their layouts. A derived
 * page calls BuildList while it builds its layout, and Wire after that, once it has a shared
 * owner. From then on a change of the view model's entries rebuilds the list through
 * ResetListItems, while row taps and status tiles run the view model's open commands. Both go
 * through the same gate, so a tap or tile during a running opening opens nothing. The handlers
 * hold the page weakly and do nothing once it has gone.
 */
#include "pages/ReactiveListPageBase.h"

#include <string>
#include <utility>

#include "pages/PageErrors.h"
#include "pages/views/EnumNumberConverter.h"
#include "pages/views/FieldGridView.h"
#include "platform/async/MainLoop.h"
#include "platform/core/Format.h"
#include "platform/locator/DebugOutput.h"
#include "platform/locator/Locator.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Cell.h"
#include "platform/ui/DataTemplate.h"

namespace velkaro {

namespace ui = platform::ui;
using platform::core::Value;

namespace {

constexpr std::string_view TileFailureText = "Opening the tapped status failed.";
// Shared by the three open commands, so a report does not tell a row tap from a status tile.
constexpr const char* EntityOpenOrigin = "ReactiveListPage.OpenRecord";
constexpr std::string_view TappedLineFormat = "Entity tapped: {0} {1}";

// The kinds come from the view model itself rather than through the page's name: the list
// measures its rows with a cell that is not in the page.
ui::Binding LayoutBinding(int number, const std::shared_ptr<PageLauncherViewModel>& viewModel,
                          const std::shared_ptr<const ui::IValueConverter>& converter) {
  return ui::Binding("Layout" + std::to_string(number), ui::BindingMode::OneWay, converter, {}, {},
                     ui::BindingSource::Object(viewModel));
}

std::shared_ptr<ui::Cell> EntityCell(const std::shared_ptr<PageLauncherViewModel>& viewModel,
                                     const std::shared_ptr<const ui::IValueConverter>& converter) {
  auto grid = FieldGridView::Create();
  grid->SetBinding(FieldGridView::ItemProperty, ui::Binding("."));
  // The command belongs to the page and not to the row's item, so the cell finds it by the page's
  // name, which BuildList registers before it sets the template.
  grid->SetBinding(
      FieldGridView::CommandProperty,
      ui::Binding(ReactiveListPageBase::StatusCommandProperty.Name(), ui::BindingMode::OneWay,
                  nullptr, {}, {}, ui::BindingSource::ElementName(ReactiveListPageBase::PageName)));
  const ui::BindableProperty* const kinds[] = {
      &FieldGridView::Field1KindProperty, &FieldGridView::Field2KindProperty,
      &FieldGridView::Field3KindProperty, &FieldGridView::Field4KindProperty};
  for (int line = 1; line <= FieldGridView::Lines; ++line)
    grid->SetBinding(*kinds[line - 1], LayoutBinding(line, viewModel, converter));
  // The status selection takes the number after the last line: with four lines that is Layout5.
  grid->SetBinding(FieldGridView::StatusSelectionProperty,
                   LayoutBinding(FieldGridView::Lines + 1, viewModel, converter));
  auto cell = std::make_shared<ui::ViewCell>();
  cell->SetView(grid);
  return cell;
}

}  // namespace

// A bindable property rather than a plain field, since the cells reach the command through a
// binding that uses this name.
const ui::BindableProperty ReactiveListPageBase::StatusCommandProperty =
    ui::BindableProperty::Create<std::shared_ptr<platform::rx::ICommand>, ReactiveListPageBase>(
        "StatusCommand");

ReactiveListPageBase::ReactiveListPageBase(std::shared_ptr<PageLauncherViewModel> viewModel)
    : ViewModel(std::move(viewModel)) {
  SetBindingContext(ViewModel);
}

void ReactiveListPageBase::BuildList() {
  RegisterName(PageName);
  SetBinding(IconImageSourceProperty, ui::Binding("Icon"));
  ItemsList->SetRowHeight(-1);
  ItemsList->SetHasUnevenRows(true);
  ItemsList->SetIsPullToRefreshEnabled(true);
  ItemsList->SetBinding(ui::ListView::RefreshCommandProperty, ui::Binding("SyncCommand"));
  ItemsList->SetBinding(ui::ListView::IsRefreshingProperty, ui::Binding("IsRefreshing"));
  // The template holds the view model and not the page, so the list does not keep its own page
  // alive. One converter serves all cells.
  ItemsList->SetItemTemplate(ui::DataTemplate(
      [viewModel = ViewModel, converter = std::make_shared<const EnumNumberConverter>()] {
        return EntityCell(viewModel, converter);
      }));
}

// Connects the list, the tiles and the errors to the page. It needs the page under a shared owner:
// shared_from_this throws in a constructor.
void ReactiveListPageBase::Wire(bool resetOnMainLoop) {
  ItemsList->RegisterName(ListName);
  const std::weak_ptr<ReactiveListPageBase> weak =
      std::static_pointer_cast<ReactiveListPageBase>(shared_from_this());
  entriesChanged_ = ViewModel->Entries().CollectionChanged().Subscribe(
      [weak, resetOnMainLoop](const platform::rx::CollectionChangedArgs&) {
        // Without the flag the list is rebuilt at once, on the thread that changed the entries.
        if (!resetOnMainLoop) {
          if (const auto page = weak.lock()) page->ResetListItems();
          return;
        }
        // The page may go between the post and its turn, so it is locked only there. Each change
        // posts its own rebuild, which reads the entries as they are by then.
        platform::async::MainLoop::Instance().Post([weak] {
          if (const auto page = weak.lock()) page->ResetListItems();
        });
      });
  itemTapped_ = ItemsList->ItemTapped().Subscribe([weak](const ui::ItemTappedArgs& args) {
    if (const auto page = weak.lock()) page->OnItemTapped(args);
  });
  statusCommand_ = TileCommand::Create([weak](const std::shared_ptr<StatusView>& tile) {
    const auto page = weak.lock();
    if (page && tile) page->OnStatusCommand(*tile);
  });
  // These are failures of the tile command itself and are only logged; a failed opening comes
  // through the open commands' own errors below and is also shown to the user.
  commandErrors_ = statusCommand_->Errors().Subscribe([](const std::exception_ptr& error) {
    platform::locator::Locator::Current().GetLogger<ReactiveListPageBase>()->Error(error,
                                                                                   TileFailureText);
  });
  // An entity that does not open is told on the page the tap or tile was on.
  for (const auto& open : {ViewModel->OpenRecordCommand(), ViewModel->OpenRecordByRight10Command(),
                           ViewModel->OpenRecordByRight11Command()}) {
    // The connections are stored because each one ends its reports when it ends.
    openErrors_.push_back(PageErrors::Follow(open->Errors(), EntityOpenOrigin, weak));
  }
  SetValue(StatusCommandProperty, std::static_pointer_cast<platform::rx::ICommand>(statusCommand_));
  // Entries that came before the page (the search opened over a loaded dashboard) are announced
  // no more.
  ResetListItems();
}

void ReactiveListPageBase::ResetListItems() {
  // The change's arguments are not used: the list is emptied and filled anew, so one entry added
  // to three hands over all four again.
  ItemsList->SetItems({});
  const auto& entries = ViewModel->Entries();
  std::vector<Value> items;
  items.reserve(entries.Count());
  for (std::size_t index = 0; index < entries.Count(); ++index)
    items.push_back(entries.ItemValue(index));
  ItemsList->SetItems(std::move(items));
}

// Anything but an entity opens nothing: the tab page needs one.
void ReactiveListPageBase::OnItemTapped(const ui::ItemTappedArgs& args) {
  if (args.Item.Is<IEntriesSource::RecordPtr>()) {
    const auto entry = args.Item.As<IEntriesSource::RecordPtr>();
    // Written before the gate is asked, so a tap that opens nothing leaves its line too. An entity
    // with the number 7 and no Ref2 gives "Entity tapped: 7 " with the blank at its end.
    platform::locator::DebugOutput::WriteLine(platform::core::Format(
        TappedLineFormat, {Value(entry->Number1), Value(entry->Ref2.value_or(""))}));
    // The gate calls the lambda before Open returns, if at all, so capturing the local entry by
    // reference holds.
    opening_.Open([&] { return ViewModel->OpenRecordCommand()->Execute(entry).Launch(); });
  }
  // Runs for every tap, whether or not something opened, so that no row stays selected.
  ItemsList->SetSelectedItem(Value());
}

// The first status opens the tab of right 11, the second that of right 10.
void ReactiveListPageBase::OnStatusCommand(const StatusView& tile) {
  const auto item = tile.Item();
  std::shared_ptr<PageLauncherViewModel::OpenCommand> command;
  switch (tile.ShownStatus()) {
    case StatusView::FirstShown:
      command = ViewModel->OpenRecordByRight11Command();
      break;
    case StatusView::SecondShown:
      command = ViewModel->OpenRecordByRight10Command();
      break;
    // A tile that shows neither of the two statuses has no tab to open and leaves the gate
    // untouched.
    default:
      return;
  }
  opening_.Open([&] { return command->Execute(item).Launch(); });
}

}  // namespace velkaro
